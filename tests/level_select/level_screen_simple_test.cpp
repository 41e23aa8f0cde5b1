/*
 * Opens the level grid in a front-end world and checks what a press on a level does. The fixture
 * builds the panel by hand from an unlock table, and the tests then count frames, because the
 * grid, the notice and the ads each appear after a delay. Clicks and ad placements are collected
 * by the fixture and emptied when read, so an expectation covers what happened since the last
 * read. A test calls build first, then opens the panel, then presses a level by its number.
 */
#include "engine/ui.hpp"
#include "game/flow/splash.hpp"
#include "game/level_select/level_screen_simple.hpp"
#include "menu/front_end_fixture.hpp"

#include <gmock/gmock.h>

using front_end_test::front_end_fixture;
using ::testing::ElementsAre;
using velmaro::Data_Utility;
using velmaro::Level_ScreenSimple;

namespace {

// Frames until the grid is drawn, 0.11 s after the panel opens.
constexpr int opening_frames = 8;

// Each test starts with build, which fills the pointers below; they refer to objects in the
// fixture's world and are not owned here.
class LevelGridSelect : public front_end_fixture {
protected:
    void build(std::vector<int> unlock_table, int current) {
        // The unlock table and the current level are static and are set before the screen exists,
        // so each test replaces what the previous one left.
        Data_Utility::_Level = std::move(unlock_table);
        Data_Utility::_Current_Level = current;
        garage = &w().create("StorePanel");
        panel = &w().create("LevelSelect");
        // Kept inactive while it is wired up, so that the opening sequence begins when a test
        // activates the panel and not during the build.
        panel->set_active(false);
        screen = &panel->add<Level_ScreenSimple>();
        // One button per table entry, added in order, so the index in the outlines, locks and
        // image lists is the level number.
        for (std::size_t n = 0; n < Data_Utility::_Level.size(); ++n) {
            engine::game_object& button = w().create("Level" + std::to_string(n), panel);
            outlines.push_back(&button.add<engine::outline>());
            locks.push_back(&w().create("Lock", &button));
            screen->Levels_Images.emplace_back(&button);
            screen->locked_Images.emplace_back(locks.back());
        }
        loading = &w().create("LoadingPanel", panel);
        loading->set_active(false);
        splash = &loading->add<velmaro::Splash>();
        splash->isGameLevel = true;
        screen->loadingPanel = loading;
        notice = &w().create("MoreLevels", panel);
        notice->set_active(false);
        screen->morelevels_text = notice;
        screen->store_Panel = garage;
    }

    void open() {
        garage->set_active(false);
        panel->set_active(true);
        frames(opening_frames);
        // Discards the click count and the banner placements of the opening itself; later
        // expectations then see only what the test causes.
        take_clicks();
        take_placements();
    }

    std::vector<int> ten_with_first_six_unlocked() { return {1, 1, 1, 1, 1, 1, 0, 0, 0, 0}; }

    engine::game_object* garage = nullptr;
    engine::game_object* panel = nullptr;
    Level_ScreenSimple* screen = nullptr;
    std::vector<engine::outline*> outlines;
    std::vector<engine::game_object*> locks;
    engine::game_object* loading = nullptr;
    velmaro::Splash* splash = nullptr;
    engine::game_object* notice = nullptr;
};

TEST_F(LevelGridSelect, OpeningPlacesTheBannerAndDrawsLocksAndOutlinesOnce) {
    // Levels 0 to 2 are unlocked and level 1 is selected. Level 1 must gain its outline and locked
    // level 4 must lose the one it has, while levels 0 and 2 keep theirs as they are.
    build({1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 1);
    // Outlines as the scene has them: the draw keeps the unlocked, unselected ones.
    outlines[0]->set_enabled(true);
    outlines[1]->set_enabled(false);
    outlines[2]->set_enabled(false);
    outlines[4]->set_enabled(true);
    garage->set_active(false);
    panel->set_active(true);
    frames(1);
    EXPECT_THAT(take_placements(), ElementsAre("RemoveAdmobNative", "ShowAdmobBannerTopLeft"));
    // The ads are placed in the first frame but the grid is drawn later; the outline that the draw
    // will remove is still there.
    EXPECT_TRUE(outlines[4]->enabled()) << "drawn too early";
    frames(opening_frames - 1);

    std::vector<bool> outlined;
    std::vector<bool> locked;
    for (std::size_t n = 0; n < outlines.size(); ++n) {
        outlined.push_back(outlines[n]->enabled());
        locked.push_back(locks[n]->active_self());
    }
    EXPECT_THAT(outlined,
                ElementsAre(true, true, false, false, false, false, false, false, false, false));
    EXPECT_THAT(locked, ElementsAre(false, false, false, true, true, true, true, true, true, true));

    // Not drawn again when reopened.
    screen->Back_To_Store();
    // Unlocked after the first draw. The lock staying visible shows that reopening does not read
    // the table again.
    Data_Utility::_Level[3] = 1;
    open();
    EXPECT_TRUE(locks[3]->active_self());
}

TEST_F(LevelGridSelect, LevelFiveShowsTheNoticeForTwentySixFramesAndLoadsNothing) {
    build(ten_with_first_six_unlocked(), 0);
    open();
    screen->Load_Level(5);
    EXPECT_TRUE(notice->active_self());
    // The notice is still up after 25 frames and goes on the 26th. Although level 5 is unlocked in
    // this table, the press neither loads a level nor clicks.
    frames(25);
    EXPECT_TRUE(notice->active_self());
    frames(1);
    EXPECT_FALSE(notice->active_self());
    EXPECT_FALSE(loading->active_self());
    EXPECT_EQ(splash->level_name, "");
    EXPECT_EQ(take_clicks(), 0);
}

TEST_F(LevelGridSelect, EachPressRunsItsOwnRoutineAndTheFirstToEndHidesTheNotice) {
    build(ten_with_first_six_unlocked(), 0);
    open();
    screen->Load_Level(5);
    frames(10);
    screen->Load_Level(5);
    frames(16);
    EXPECT_FALSE(notice->active_self());
    // Shown again: the routine of the second press still ends 26 frames after that press.
    screen->Load_Level(5);
    frames(9);
    EXPECT_TRUE(notice->active_self());
    frames(1);
    EXPECT_FALSE(notice->active_self());
}

TEST_F(LevelGridSelect, LevelFourLoadsAtOnceWithoutAClickOrAnAd) {
    build(ten_with_first_six_unlocked(), 0);
    open();
    screen->Load_Level(4);
    EXPECT_TRUE(loading->active_self());
    EXPECT_EQ(splash->level_name, "Level4");
    // Choosing a level passes its name to the splash and leaves the stored current level
    // unchanged.
    EXPECT_EQ(Data_Utility::_Current_Level, 0);
    EXPECT_FALSE(notice->active_self());
    frames(60);
    EXPECT_EQ(take_clicks(), 0);
    EXPECT_TRUE(take_placements().empty());
}

TEST_F(LevelGridSelect, AfterACompletedLevelTheChoiceShowsBannerAndInterstitialHalfASecondLater) {
    build(ten_with_first_six_unlocked(), 0);
    open();
    // Stands for coming back from a completed level. The choice clears the flag at once, so the
    // pair of ads is shown for one choice and not for the next.
    velmaro::Game_Manager::isLoadingADShow = true;
    screen->Load_Level(2);
    EXPECT_FALSE(velmaro::Game_Manager::isLoadingADShow);
    // At 60 frames a second the half second ends at about frame 30: nothing may appear by frame
    // 28, and both ads must be there by frame 31.
    frames(28); // 0.47 s
    EXPECT_TRUE(take_placements().empty());
    frames(3);
    EXPECT_THAT(take_placements(), ElementsAre("ShowAdmobBannerTopLeft", "ShowInterCBADMOB"));
}

TEST_F(LevelGridSelect, LockedOrUnknownLevelsAreIgnoredSilently) {
    build({1, 1, 2, 0, 1, 1, 0, 0, 0, 0}, 0);
    open();
    // Levels 3, 6 and 9 hold 0 in the table; -1, 10 and 99 lie outside its ten entries and must be
    // refused before the table is read.
    for (int n : {3, 6, 9, -1, 10, 99}) {
        screen->Load_Level(n);
    }
    frames(30);
    EXPECT_FALSE(loading->active_self());
    EXPECT_FALSE(notice->active_self());
    EXPECT_EQ(take_clicks(), 0);
    EXPECT_EQ(w().log().count_errors(), 0);

    // Loading treats only 0 as locked.
    screen->Load_Level(2);
    EXPECT_EQ(splash->level_name, "Level2");
}

TEST_F(LevelGridSelect, BackKeyReturnsToTheGarageWithTheClickAndItsAds) {
    build(ten_with_first_six_unlocked(), 0);
    open();
    // The key takes the same way out as the back button, so the click and the ads of the garage
    // are expected in this order.
    back_key();
    EXPECT_TRUE(garage->active_self());
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(take_clicks(), 1);
    EXPECT_THAT(take_placements(),
                ElementsAre("RemoveAdmobNative", "ShowAdmobBannerTopLeft", "AdmobCBVantra"));
}

} // namespace
