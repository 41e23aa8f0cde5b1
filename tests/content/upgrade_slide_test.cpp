#include "engine/game_object.hpp"
#include "game/progress/data_utility.hpp"
#include "level_run.hpp"
#include "vehicle/keyboard_driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

// Level0's first corner taken by the driver with a keyboard's limits, thrown in with the
// handbrake, on the stock car and with each drift upgrade fitted as the garage sells it, in the
// same runs for every setup (with and without counter-steer).
namespace {

constexpr float radians_to_degrees = 57.2957795f;
constexpr float min_slide_speed = 15; // km/h: slower, the direction of travel means little
constexpr float spun = 90;            // degrees between the heading and the travel

struct touch_log : engine::component {
    int touches = 0;
    void on_collision_enter(const engine::collision&) override { ++touches; }
};

struct corner_run {
    float drifted = 0;       // seconds of drift in all
    float longest_slide = 0; // seconds of unbroken drift
    float widest_angle = 0;  // degrees between the heading and the direction of travel
    int wall_touches = 0;
};

float angle_of(engine::vec2 v) {
    return std::atan2(v.y, v.x) * radians_to_degrees;
}

corner_run first_corner(int drift_level, bool counter_steer) {
    content::test::level_run run("upgrade_" + std::to_string(drift_level) +
                                 (counter_steer ? "_catch" : "_no_catch"));
    run.autopilot = false;
    run.keyboard_driver = true;
    run.world().load_scene_now("Level0");
    // The scene's progress store has loaded the empty save: the upgrade is fitted as bought.
    velmaro::Data_Utility::PlayerCurrentDrift = drift_level;
    EXPECT_TRUE(run.run_until([&] { return run.button_active("Tap_ToContinue"); }, 120));
    run.press("Tap_ToContinue");
    run.frame();
    velmaro::Data_Utility::PlayerCurrentDrift = 0;
    engine::game_object& car = *run.level().current_car.get();
    const auto& controller = *car.get<vehicle::vehicle_controller>();
    EXPECT_FLOAT_EQ(controller.max_steer_angle(), drift_level == 0 ? 10.0f : 40.0f);
    auto& driver = *car.get<vehicle::keyboard_driver>();
    driver.counter_steer = counter_steer;
    driver.min_tap_lock = 0; // every car thrown into the corner with the handbrake
    auto& touched = car.add<touch_log>();
    corner_run r;
    float slide = 0;
    // Out of the bend: heading up the back straight (+y), about 60 m up.
    for (int i = 0; i < 750 && controller.position().y < 60; ++i) {
        run.frame();
        const float dt = run.world().unscaled_delta_time();
        slide = controller.drifting() ? slide + dt : 0.0f;
        r.drifted += controller.drifting() ? dt : 0.0f;
        r.longest_slide = std::max(r.longest_slide, slide);
        if (controller.speed() > min_slide_speed) {
            const float off = std::remainder(
                angle_of(controller.velocity()) - angle_of(controller.heading()), 360.0f);
            r.widest_angle = std::max(r.widest_angle, std::abs(off));
        }
    }
    r.wall_touches = touched.touches;
    return r;
}

struct upgrade_runs {
    float drifted = 0;    // seconds of drift with counter-steer
    float held = 0;       // the longest of them unbroken
    int spins = 0;        // of the run with counter-steer and the one without
    int wall_touches = 0; // with counter-steer
};

upgrade_runs runs_of(int drift_level) {
    const corner_run caught = first_corner(drift_level, true);
    const corner_run left = first_corner(drift_level, false);
    return {caught.drifted, caught.longest_slide,
            (caught.widest_angle > spun ? 1 : 0) + (left.widest_angle > spun ? 1 : 0),
            caught.wall_touches};
}

// Measured: stock 3.27 s of drift, 2.52 s of it unbroken, no spin (left alone the tail swings
// to 59 degrees and the car catches it); 35/40 degrees 5.00 s, all of it unbroken, none; with
// the stability assist too 4.63 s, 3.30 s unbroken, none: its wider line grazes the outside
// wall once, which ends the slide. With the stock car's rate share of their lock (6 a second)
// the upgrades held 2.05 and 1.90 s: each key tap threw the wheels too far to hold a slide.
TEST(UpgradeSlide, EachDriftUpgradeHoldsTheFirstCornersSlideLongerAndSpinsLess) {
    struct row {
        int drift_level;
        const char* fitted;
    };
    const upgrade_runs stock = runs_of(0);
    EXPECT_GE(stock.held, 2.4f);
    EXPECT_EQ(stock.spins, 0) << "the stock car catches itself left alone";
    EXPECT_EQ(stock.wall_touches, 0);
    for (const row r : {row{1, "35/40 degrees"}, row{2, "35/40 and assist"}}) {
        SCOPED_TRACE(r.fitted);
        const upgrade_runs u = runs_of(r.drift_level);
        EXPECT_GT(u.drifted, stock.drifted);
        EXPECT_GT(u.held, stock.held + 0.75f) << "a slide held longer than the stock car's";
        EXPECT_LE(u.spins, stock.spins);
        EXPECT_EQ(u.spins, 0);
        EXPECT_LE(u.wall_touches, r.drift_level == 2 ? 1 : 0);
    }
}

} // namespace
