#include "game/progress/data_utility.hpp"
#include "level_run.hpp"
#include "vehicle/keyboard_driver.hpp"
#include "vehicle/race_line.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <cmath>

// Level1 raced by the driver with a keyboard's limits in the second car, as the career drives
// it after Level0: it holds its line and beats the opponent.
namespace {

constexpr int level_frame_limit = 60 * 60 * 4;
constexpr float swing_metres = 2.0f; // off the centre line on either side

struct touch_log : engine::component {
    int touches = 0;
    void on_collision_enter(const engine::collision&) override { ++touches; }
};

TEST(KeyboardRace, BeatsLevel1sOpponentOnASteadyLine) {
    content::test::level_run run("keyboard_race");
    run.autopilot = false;
    run.keyboard_driver = true;
    run.world().load_scene_now("Level1");
    velmaro::Data_Utility::Current_Player = 1; // once the level has loaded its fresh save
    ASSERT_TRUE(run.run_until([&] { return run.button_active("Tap_ToContinue"); }, 120));
    run.press("Tap_ToContinue");
    run.frame();
    velmaro::Data_Utility::Current_Player = 0; // the car is out: later tests start as usual
    auto& gm = run.level();
    engine::game_object& car = *gm.current_car.get();
    auto& touched = car.add<touch_log>();
    const auto& controller = *car.get<vehicle::vehicle_controller>();
    ASSERT_EQ(controller.top_speed(), 175.0f) << "the second car";
    // Swings from one side of the line to the other, past a couple of metres each way.
    int swings = 0;
    float side = 0;
    ASSERT_TRUE(run.run_until(
        [&] {
            const float lateral = car.get<vehicle::keyboard_driver>()->place().lateral;
            if (std::abs(lateral) > swing_metres && lateral * side <= 0) {
                swings += side != 0 ? 1 : 0;
                side = lateral;
            }
            return run.ended();
        },
        level_frame_limit));
    ASSERT_TRUE(run.run_until([&] { return gm.completeDialogue->active_self(); }, 600));
    EXPECT_EQ(gm.winNumber, 1);
    EXPECT_LE(touched.touches, 12);
    EXPECT_LE(swings, 8);
}

} // namespace
