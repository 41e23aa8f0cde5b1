#include "content/level_run.hpp"

#include <gtest/gtest.h>

// The window's driving pads show, and take touches, only while the player's car is driven: not
// in the store, not behind the objective panel, not during a pause.
namespace {

TEST(DrivingPads, ShowOnlyWhileThePlayersCarIsDriven) {
    content::test::level_run run("driving_pads");
    run.autopilot = false;
    run.world().load_scene_now("Store");
    for (int i = 0; i < 30; ++i) {
        run.frame();
    }
    EXPECT_FALSE(run.world().input().driving()) << "the store drives no car";

    run.world().load_scene_now("Level0");
    run.frame();
    ASSERT_TRUE(run.run_until([&] { return run.button_active("Tap_ToContinue"); }, 120));
    EXPECT_FALSE(run.world().input().driving()) << "the objective panel still covers the track";

    run.press("Tap_ToContinue");
    run.axes.throttle = 1;
    // Every frame, including those without a physics step.
    for (int i = 0; i < 120; ++i) {
        run.frame();
        ASSERT_TRUE(i < 10 || run.world().input().driving()) << "frame " << i << " of the drive";
    }

    run.press("onPauseClick");
    ASSERT_TRUE(run.run_until([&] { return !run.world().input().driving(); }, 10))
        << "a pause stops the drive and with it the pads";
}

} // namespace
