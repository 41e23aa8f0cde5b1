#include "content/front_run.hpp"
#include "content/level_run.hpp"
#include "game/menu/menu_manager.hpp"
#include "sdk/game_services_stand_in.hpp"

#include <gtest/gtest.h>

// The back key under what covers the screen: the loading screen after MENU and the services'
// leaderboard screen take it, so the game under them never sees it.
namespace content {
namespace {

using velmaro::GameStatus;

TEST(CoverKeys, TheBackKeyUnderTheLevelsLoadingScreenNeitherPausesNorResumes) {
    test::level_run run("back_under_loading");
    run.start_level("Level1");
    run.run_until([] { return false; }, 60);
    auto& gm = run.level();
    run.press("onPauseClick");
    run.frame();
    run.wait_for("onMenuClick");
    run.press("onMenuClick");
    run.frame();
    ASSERT_TRUE(gm.loading_panel->active_in_hierarchy());
    for (int i = 0; i < 3; ++i) {
        run.back_key();
        run.frame();
        EXPECT_EQ(gm.current_Status, GameStatus::Game_Pause) << "back " << i;
        EXPECT_TRUE(gm.pauseDialogue->active_self()) << "back " << i;
        EXPECT_FALSE(run.under_ad()) << "no pause interstitial over the loading screen";
    }
    EXPECT_FALSE(run.reachable("onResumeClick"));
}

TEST(CoverKeys, TheBackKeyClosesTheLeaderboardScreenAndNothingUnderIt) {
    test::front_run run("back_under_board");
    run.world().load_scene_now("Store");
    ASSERT_GE(run.run_until([&] { return run.button_active("OnShowLeaderBoard"); }, 300), 0);
    // Signed in some frames after the start.
    run.frames(60);
    run.press("OnShowLeaderBoard");
    auto* services = run.world().find_components<sdk::game_services_stand_in>().front();
    ASSERT_TRUE(services->view().visible);
    EXPECT_FALSE(run.button_active("OnShowLeaderBoard")) << "under the leaderboard screen";
    run.back_key();
    EXPECT_FALSE(services->view().visible);
    auto& menu = velmaro::Menu_Manager::instance.require();
    EXPECT_FALSE(menu.quitDialogue->active_in_hierarchy()) << "the menu never saw the key";
    EXPECT_TRUE(run.button_active("OnShowLeaderBoard"));
}

} // namespace
} // namespace content
