#include "engine/game_object.hpp"
#include "level_run.hpp"
#include "vehicle/driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

// Level0's first corner, a left-hander of about 50 m radius after a 70 m straight, taken on
// the stock car with the base steering by a fixed sequence of key presses, as a player would:
// full throttle down the straight, the left key at the turn-in mark, a handbrake tap, then
// the left and right keys to keep the tail's angle in a band and the throttle lifted when the
// tail swings too wide.
namespace {

constexpr float radians_to_degrees = 57.2957795f;
constexpr float min_slide_speed = 15; // km/h: slower, the direction of travel means little
constexpr float spun = 90;            // degrees between the heading and the direction of travel

struct touch_log : engine::component {
    int touches = 0;
    void on_collision_enter(const engine::collision&) override { ++touches; }
};

float angle_of(engine::vec2 v) {
    return std::atan2(v.y, v.x) * radians_to_degrees;
}

// Degrees the nose points inside the direction of travel (left positive).
float tail_angle(const vehicle::vehicle_controller& car) {
    return std::remainder(angle_of(car.heading()) - angle_of(car.velocity()), 360.0f);
}

// The keys, one physics step at a time. Every input is on or off.
class corner_keys : public vehicle::driver {
public:
    bool counter_steer = true;

    vehicle::driver_inputs drive(const vehicle::vehicle_controller& car) override {
        vehicle::driver_inputs keys;
        keys.throttle = 1;
        if (stage_ == stage::straight) {
            if (car.position().x >= turn_in_x) {
                stage_ = stage::turn_in;
            }
            return keys;
        }
        held_ += engine::fixed_step_seconds;
        keys.steer = left;
        if (stage_ == stage::turn_in) {
            if (held_ >= turn_in_seconds) {
                stage_ = stage::tap;
                held_ = 0;
            }
        } else if (stage_ == stage::tap) {
            keys.handbrake = 1;
            if (held_ >= tap_seconds) {
                stage_ = stage::hold;
            }
        } else if (counter_steer) {
            const float tail = tail_angle(car);
            keys.steer = tail > widest_tail ? right : tail < narrowest_tail ? left : 0.0f;
            keys.throttle = tail > lift_tail ? 0.0f : 1.0f;
        }
        return keys;
    }

private:
    static constexpr float left = -1, right = 1;
    static constexpr float turn_in_x = 58;         // metres along the straight
    static constexpr float turn_in_seconds = 0.2f; // the left key alone before the tap
    static constexpr float tap_seconds = 0.2f;
    static constexpr float narrowest_tail = 3, widest_tail = 9, lift_tail = 30; // degrees

    enum class stage { straight, turn_in, tap, hold };
    stage stage_ = stage::straight;
    float held_ = 0;
};

struct corner_run {
    float longest_slide = 0; // seconds of unbroken drift
    float widest_angle = 0;  // degrees between the heading and the direction of travel
    int wall_touches = 0;
};

corner_run first_corner(bool counter_steer) {
    content::test::level_run run(counter_steer ? "catch" : "no_catch");
    run.autopilot = false;
    run.start_level("Level0");
    engine::game_object& car = *run.level().current_car.get();
    auto& controller = *car.get<vehicle::vehicle_controller>();
    auto& keys = car.add<corner_keys>();
    keys.counter_steer = counter_steer;
    controller.set_driver(&keys);
    auto& touched = car.add<touch_log>();
    corner_run r;
    float slide = 0;
    // Out of the bend: heading up the back straight (+y), about 60 m up.
    for (int i = 0; i < 750 && controller.position().y < 60; ++i) {
        run.frame();
        slide = controller.drifting() ? slide + run.world().unscaled_delta_time() : 0.0f;
        r.longest_slide = std::max(r.longest_slide, slide);
        if (controller.speed() > min_slide_speed) {
            r.widest_angle = std::max(r.widest_angle, std::abs(tail_angle(controller)));
        }
    }
    r.wall_touches = touched.touches;
    return r;
}

TEST(KeyboardSlide, CounterSteerAndThrottleHoldTheFirstCornersSlide) {
    const corner_run r = first_corner(true);
    EXPECT_GE(r.longest_slide, 3.0f);
    EXPECT_LT(r.widest_angle, spun);
    EXPECT_EQ(r.wall_touches, 0);
}

TEST(KeyboardSlide, TheSameSlideWithoutCounterSteerSpins) {
    const corner_run r = first_corner(false);
    EXPECT_GT(r.widest_angle, spun);
}

} // namespace
