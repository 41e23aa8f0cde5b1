/*
 * Drives the level select card in a headless world and checks what it shows, plays and starts.
 * Each test calls build(), which sets the static level table and current level and wires a closed
 * panel, then opens the panel and steps frames until its delayed opening calls have run. After
 * that the arrows, the play button or the back key act on it, and the results are read from active
 * flags, the splash, the log and the click count.
 */
#include "game/flow/splash.hpp"
#include "game/level_select/level_names.hpp"
#include "game/level_select/level_screen.hpp"
#include "menu/front_end_fixture.hpp"

#include <gmock/gmock.h>

using front_end_test::front_end_fixture;
using velmaro::Data_Utility;
using velmaro::Level_Screen;

namespace {

// Frames until both opening calls (0.1 s and 0.11 s) have run.
constexpr int opening_frames = 8;

// The world owns the objects behind these pointers. open_world() destroys them, so a test that
// calls it must build() again before using them.
class LevelCardSelect : public front_end_fixture {
protected:
    // The card panel of the "Store" scene, closed, with its loading panel and the garage open.
    void build(std::vector<int> unlock_table, int current) {
        // The table goes in first because the picture loop below takes its length from it: ten
        // entries give pictures 0 to 9.
        Data_Utility::_Level = std::move(unlock_table);
        Data_Utility::_Current_Level = current;
        garage = &w().create("StorePanel");
        panel = &w().create("LevelSelect");
        panel->set_active(false);
        screen = &panel->add<Level_Screen>();
        screen->level_Image = &w().create("Card", panel).add<engine::image>();
        for (int n = 0; n < static_cast<int>(Data_Utility::_Level.size()); ++n) {
            screen->levels_Sprites.push_back(velmaro::level_picture_sprite(n));
        }
        lock = &w().create("Lock", panel);
        screen->locked_Image = lock;
        objective = &w().create("ObjectiveText", panel).add<engine::text>();
        screen->level_Objective_Text = objective;
        loading = &w().create("LoadingPanel", panel);
        loading->set_active(false);
        splash = &loading->add<velmaro::Splash>();
        splash->isGameLevel = true;
        screen->loadingPanel = loading;
        notice = &w().create("MoreLevels", panel);
        notice->set_active(false);
        screen->more_levels_text = notice;
        previous = &w().create("Previous", panel);
        next = &w().create("Next", panel);
        screen->Previous_Btn = previous;
        screen->Next_Btn = next;
        screen->store_Panel = garage;
    }

    // The garage's start button.
    void open() {
        garage->set_active(false);
        panel->set_active(true);
        // Eight frames of 1/60 s are about 0.13 s, past the later opening call at 0.11 s. The
        // clicks are then dropped so that a test counts only its own.
        frames(opening_frames);
        take_clicks();
    }

    // Levels count from 0, so 6 is the last unlocked one and 7 to 9 are locked.
    std::vector<int> ten_with_first_seven_unlocked() { return {1, 1, 1, 1, 1, 1, 1, 0, 0, 0}; }

    engine::game_object* garage = nullptr;
    engine::game_object* panel = nullptr;
    Level_Screen* screen = nullptr;
    engine::game_object* lock = nullptr;
    engine::text* objective = nullptr;
    engine::game_object* loading = nullptr;
    velmaro::Splash* splash = nullptr;
    engine::game_object* notice = nullptr;
    engine::game_object* previous = nullptr;
    engine::game_object* next = nullptr;
};

TEST_F(LevelCardSelect, TheCardIsDrawnAfterTheOpeningDelayWithItsObjectiveLine) {
    build(ten_with_first_seven_unlocked(), 2);
    garage->set_active(false);
    panel->set_active(true);
    // Six frames come to 0.1 s, short of the 0.11 s call, and the next two reach 0.13 s. open()
    // would run past this point and drop the clicks checked at the end.
    frames(opening_frames - 2);
    EXPECT_EQ(screen->level_Image->sprite(), "");
    frames(2);
    EXPECT_EQ(screen->level_Image->sprite(), "track:Level2");
    EXPECT_FALSE(lock->active_self());
    EXPECT_EQ(objective->value, "Objective 3");
    EXPECT_EQ(take_clicks(), 0);
}

TEST_F(LevelCardSelect, ArrowsFollowTheLevelShown) {
    const struct {
        std::vector<int> table;
        int current;
        bool previous_shown;
        bool next_shown;
    } cases[] = {
        {ten_with_first_seven_unlocked(), 0, false, true},
        {ten_with_first_seven_unlocked(), 1, true, true},
        {ten_with_first_seven_unlocked(), 9, true, false},
        {{1}, 0, false, true}, // the first level is also the last: next still shows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.current) + " of " +
                     std::to_string(c.table.size()));
        open_world();
        build(c.table, c.current);
        open();
        EXPECT_EQ(previous->active_self(), c.previous_shown);
        EXPECT_EQ(next->active_self(), c.next_shown);
    }
}

TEST_F(LevelCardSelect, ArrowsAtTheEndsChangeNothingButStillClick) {
    build(ten_with_first_seven_unlocked(), 0);
    open();
    screen->Previous_Level();
    EXPECT_EQ(Data_Utility::_Current_Level, 0);
    EXPECT_EQ(take_clicks(), 1);

    screen->Next_Level();
    EXPECT_EQ(Data_Utility::_Current_Level, 1);
    EXPECT_EQ(screen->level_Image->sprite(), "track:Level1");
    EXPECT_TRUE(previous->active_self());
    EXPECT_EQ(take_clicks(), 1);

    // Jumps to the last of the ten levels through the static to try the other end.
    Data_Utility::_Current_Level = 9;
    screen->Next_Level();
    EXPECT_EQ(Data_Utility::_Current_Level, 9);
    EXPECT_EQ(take_clicks(), 1);
}

TEST_F(LevelCardSelect, ALockedLevelShowsTheLockAndThePlayButtonIsSilent) {
    build(ten_with_first_seven_unlocked(), 6);
    open();
    EXPECT_FALSE(lock->active_self());
    // Moves from 6 to 7, whose table entry is 0. The arrow's click is dropped below so that the
    // zero at the end speaks for Load_level() alone.
    screen->Next_Level();
    EXPECT_TRUE(lock->active_self());
    take_clicks();

    screen->Load_level();
    frames(2);
    EXPECT_FALSE(loading->active_self());
    EXPECT_EQ(splash->level_name, "");
    EXPECT_EQ(take_clicks(), 0);
}

TEST_F(LevelCardSelect, LevelSixShowsTheNoticeForOneSecondWhileItLoads) {
    // The splash loads the scene by name, so this world must know it before the bar is full.
    w().scenes().add("Level6", [](engine::world& level) { level.create("Track"); });
    build(ten_with_first_seven_unlocked(), 6);
    open();
    screen->Load_level();
    EXPECT_TRUE(notice->active_self());
    EXPECT_TRUE(loading->active_self());
    EXPECT_EQ(splash->level_name, "Level6");
    EXPECT_EQ(take_clicks(), 1);

    frames(58); // 0.97 s
    EXPECT_TRUE(notice->active_self());
    // 58 and 3 frames make 61, about 1.02 s, just past the one second.
    frames(3);
    EXPECT_FALSE(notice->active_self());
    EXPECT_TRUE(loading->active_self());
    EXPECT_EQ(splash->level_name, "Level6");

    // The bar goes on filling and loads the level.
    for (int i = 0; i < 200 && w().active_scene_name() != "Level6"; ++i) {
        w().run_frame();
    }
    // The wait gives up after 200 frames, so a load that never comes fails here instead of hanging
    // the test.
    EXPECT_EQ(w().active_scene_name(), "Level6");
    EXPECT_EQ(w().log().count_errors(), 0);
}

TEST_F(LevelCardSelect, PlayingAfterACompletedLevelClearsTheFlag) {
    build(ten_with_first_seven_unlocked(), 3);
    open();
    // Set after open(), so the clearing is the work of Load_level() and not of the opening.
    velmaro::Game_Manager::isLoadingADShow = true;
    screen->Load_level();
    EXPECT_FALSE(velmaro::Game_Manager::isLoadingADShow);
    EXPECT_EQ(splash->level_name, "Level3");
    EXPECT_FALSE(notice->active_self());
    // The card select places no ads.
    EXPECT_TRUE(take_placements().empty());
}

TEST_F(LevelCardSelect, BackKeyReturnsToTheGarageWithTheClick) {
    build(ten_with_first_seven_unlocked(), 0);
    open();
    back_key();
    EXPECT_TRUE(garage->active_self());
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(take_clicks(), 1);

    // Reopened, the card is as it was left and is not drawn again.
    Data_Utility::_Current_Level = 4;
    open();
    // The static says 4 and eight more frames have run, yet level 0 stays: the opening draw does
    // not repeat.
    EXPECT_EQ(screen->level_Image->sprite(), "track:Level0");
}

TEST_F(LevelCardSelect, ObjectiveLinesStopAfterTheTenth) {
    std::vector<int> twelve(12, 1);
    build(twelve, 9);
    open();
    EXPECT_EQ(objective->value, "Objective 10");
    EXPECT_EQ(screen->Objective.size(), 12u);
    screen->Next_Level();
    EXPECT_EQ(objective->value, "");
}

TEST_F(LevelCardSelect, ACurrentLevelOutsideTheTableShowsTheLockAndLoadsNothing) {
    // 14 lies past the ten entries. Such a level counts as locked, which is why Load_level()
    // leaves the loading panel closed.
    build(ten_with_first_seven_unlocked(), 14);
    open();
    EXPECT_TRUE(lock->active_self());
    EXPECT_EQ(objective->value, "");
    EXPECT_EQ(w().log().count("Level_Screen: levels_Sprites has no picture for level 14"), 1);
    screen->Load_level();
    EXPECT_FALSE(loading->active_self());
}

} // namespace
