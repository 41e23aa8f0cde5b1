#include "engine/game_object.hpp"
#include "game/level_play/drift_steering.hpp"
#include "game/progress/data_utility.hpp"
#include "level_run.hpp"
#include "vehicle/delayed_view.hpp"
#include "vehicle/driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

// Level0's first corner, a left-hander of about 50 m radius after a 70 m straight, thrown in
// with the handbrake and held by a keyboard rule that sees the car 0.2 s late, as a player
// would: full throttle down the straight, the left key at the turn-in mark, a handbrake tap,
// then the left key into the bend unless the slide is past 30 degrees (then the right key) and
// the throttle while it is under 35. Out of the bend the rule only catches what is left.
namespace {

constexpr float spun = 90;          // degrees between the heading and the travel
constexpr float reaction = 0.2f;    // seconds
constexpr float exit_heading = 80;  // degrees of travel from the straight's +x: out of the bend
constexpr float min_slide_kmh = 15; // slower, the direction of travel means little

struct touch_log : engine::component {
    int touches = 0;
    void on_collision_enter(const engine::collision&) override { ++touches; }
};

// Every input is a key, on or off.
class hold_rule : public vehicle::driver {
public:
    vehicle::driver_inputs drive(const vehicle::vehicle_controller& car) override {
        const vehicle::car_sight& s = view_.see(car);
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
        const float slide = s.slide_angle(); // nose left of the travel: positive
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
        } else if (stage_ == stage::hold) {
            keys.steer = slide > counter_past ? right : left;
            keys.throttle = slide < throttle_under ? 1.0f : 0.0f;
            if (geometry::heading_deg(s.velocity) >= exit_heading) {
                stage_ = stage::out;
            }
        } else {
            if (std::abs(slide) > 10) {
                catching_ = true;
            } else if (std::abs(slide) < 5) {
                catching_ = false;
            }
            keys.steer = catching_ ? (slide > 0 ? right : left) : 0.0f;
            keys.throttle = catching_ ? 0.0f : 1.0f;
        }
        return keys;
    }

private:
    static constexpr float left = -1, right = 1;
    static constexpr float turn_in_x = 58;         // metres along the straight
    static constexpr float turn_in_seconds = 0.2f; // the left key alone before the tap
    static constexpr float tap_seconds = 0.2f;
    static constexpr float counter_past = 30, throttle_under = 35; // degrees

    enum class stage { straight, turn_in, tap, hold, out };
    stage stage_ = stage::straight;
    float held_ = 0;
    bool catching_ = false;
    vehicle::delayed_view view_{reaction};
};

struct corner_run {
    float longest_slide = 0; // seconds of unbroken drift
    float widest_angle = 0;  // degrees between the heading and the direction of travel
    int wall_touches = 0;
};

corner_run first_corner(int drift_level) {
    content::test::level_run run("hold_" + std::to_string(drift_level));
    run.autopilot = false;
    run.world().load_scene_now("Level0");
    // The scene's progress store has loaded the empty save: the upgrade is fitted as bought.
    velmaro::Data_Utility::PlayerCurrentDrift = drift_level;
    EXPECT_TRUE(run.run_until([&] { return run.button_active("Tap_ToContinue"); }, 120));
    run.press("Tap_ToContinue");
    run.frame();
    velmaro::Data_Utility::PlayerCurrentDrift = 0;
    engine::game_object& car = *run.level().current_car.get();
    auto& controller = *car.get<vehicle::vehicle_controller>();
    EXPECT_FLOAT_EQ(
        controller.max_steer_angle(),
        velmaro::drift_steering_table.at(static_cast<std::size_t>(drift_level)).max_angle);
    auto& keys = car.add<hold_rule>();
    controller.set_driver(&keys);
    auto& touched = car.add<touch_log>();
    corner_run r;
    float slide = 0;
    // Out of the bend: heading up the back straight (+y), about 60 m up.
    for (int i = 0; i < 750 && controller.position().y < 60; ++i) {
        run.frame();
        slide = controller.drifting() ? slide + run.world().unscaled_delta_time() : 0.0f;
        r.longest_slide = std::max(r.longest_slide, slide);
        if (controller.speed() > min_slide_kmh) {
            r.widest_angle = std::max(r.widest_angle,
                                      std::abs(vehicle::car_sight::of(controller).slide_angle()));
        }
    }
    r.wall_touches = touched.touches;
    std::cout << "drift level " << drift_level << ": held " << r.longest_slide << " s, widest "
              << r.widest_angle << " deg, " << r.wall_touches << " wall touches\n";
    return r;
}

TEST(KeyboardSlide, TheRuleHoldsTheFirstCornersSlideLongerWithEachUpgrade) {
    float stock_or_last = 0;
    for (const int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        const corner_run r = first_corner(level);
        EXPECT_LT(r.widest_angle, spun);
        EXPECT_EQ(r.wall_touches, 0);
        if (level == 0) {
            EXPECT_GE(r.longest_slide, 3.0f);
        } else {
            EXPECT_GT(r.longest_slide, stock_or_last);
        }
        stock_or_last = r.longest_slide;
    }
}

} // namespace
