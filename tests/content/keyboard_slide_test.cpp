#include "engine/game_object.hpp"
#include "level_run.hpp"
#include "vehicle/keyboard_driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

// Level0's first corner, a left-hander of about 50 m radius after a 70 m straight, taken by
// the driver with a keyboard's limits on the stock car with the base steering.
namespace {

constexpr float radians_to_degrees = 57.2957795f;
constexpr float step_seconds = engine::fixed_step_seconds;
constexpr float min_slide_speed = 15; // km/h: slower, the direction of travel means little

struct touch_log : engine::component {
    int touches = 0;
    void on_collision_enter(const engine::collision&) override { ++touches; }
};

struct corner_run {
    float longest_slide = 0; // seconds of unbroken drift steps
    float widest_angle = 0;  // degrees between the heading and the direction of travel
    int wall_touches = 0;
};

float angle_of(engine::vec2 v) {
    return std::atan2(v.y, v.x) * radians_to_degrees;
}

corner_run first_corner(bool counter_steer) {
    content::test::level_run run(counter_steer ? "catch" : "no_catch");
    run.autopilot = false;
    run.keyboard_driver = true;
    run.start_level("Level0");
    engine::game_object& car = *run.level().current_car.get();
    auto& controller = *car.get<vehicle::vehicle_controller>();
    auto& driver = *car.get<vehicle::keyboard_driver>();
    driver.counter_steer = counter_steer;
    driver.min_tap_lock = 0; // thrown into the corner with the handbrake all the same
    auto& touched = car.add<touch_log>();
    corner_run r;
    int streak = 0;
    // Out of the bend: heading up the back straight (+y), about 60 m up.
    for (int i = 0; i < 750 && controller.position().y < 60; ++i) {
        run.frame();
        streak = controller.drifting() ? streak + 1 : 0;
        r.longest_slide = std::max(r.longest_slide, static_cast<float>(streak) * step_seconds);
        if (controller.speed() > min_slide_speed) {
            float off = angle_of(controller.velocity()) - angle_of(controller.heading());
            off = std::remainder(off, 360.0f);
            r.widest_angle = std::max(r.widest_angle, std::abs(off));
        }
    }
    r.wall_touches = touched.touches;
    return r;
}

TEST(KeyboardSlide, CounterSteerAndThrottleHoldTheFirstCornersSlide) {
    const corner_run r = first_corner(true);
    EXPECT_GE(r.longest_slide, 3.0f);
    EXPECT_LT(r.widest_angle, 90.0f);
    EXPECT_EQ(r.wall_touches, 0);
}

TEST(KeyboardSlide, TheSameSlideWithoutCounterSteerSpins) {
    const corner_run r = first_corner(false);
    EXPECT_GT(r.widest_angle, 90.0f);
}

} // namespace
