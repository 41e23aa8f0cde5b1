/*
 * Ends a hand-built level in different ways and checks what follows frame by frame: the dialogue,
 * the time scale, the cash and the saved file. Each test builds a level_scene, starts driving,
 * then ends the level through RaceComplete, set_status or a scored drift. The frame counts are
 * part of what is tested: a completion shows its results in the 92nd frame, a failure in the
 * first, and time stops 40 frames after that. Cash is a static of Data_Utility, so the tests that
 * check it set it after the scene is built and before driving starts.
 */
#include "engine/files.hpp"
#include "game/progress/player_data_reader.hpp"
#include "level_scene.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace {

using level_test::level_options;
using level_test::level_scene;
using velmaro::Camera_Manager;
using velmaro::Data_Utility;
using velmaro::Game_Manager;
using velmaro::GameStatus;
using velmaro::LevelType;

// Index of the only enabled camera of the car's list, -1 if none or several.
int shown_camera(const level_scene& s) {
    int shown = -1;
    const auto& cams = s.car_cameras().player_Cameras;
    for (std::size_t i = 0; i < cams.size(); ++i) {
        // Entry 0 is empty until the switcher fills it, so an entry is tested for null before it
        // is asked whether it is enabled.
        if (cams[i] && cams[i]->enabled()) {
            if (shown != -1) {
                return -1;
            }
            shown = static_cast<int>(i);
        }
    }
    return shown;
}

// The first frame takes the state to Halt and hides the HUD, 90 more pass at full speed, and the
// 92nd shows the results and slows time to 0.2. Time stops 40 frames later, in the 132nd.
TEST(LevelResults, CompletionRunsOutNinetyOneFramesThenSlowsAndFreezes) {
    level_scene s;
    s.start_driving();
    s.frames(30); // the switcher has taken the main camera
    s.gm->RaceComplete();
    s.frames(1);
    EXPECT_EQ(s.gm->current_Status, GameStatus::Halt);
    EXPECT_FALSE(s.hud->active_self());
    const int finishing = shown_camera(s);
    // Two extra cameras make the valid indices 0 to 2. The pick depends on the seed, so either one
    // except the main camera will do.
    EXPECT_TRUE(finishing == 1 || finishing == 2) << finishing;
    s.frames(90);
    EXPECT_FALSE(s.complete->active_self());
    EXPECT_EQ(s.w.time_scale(), 1.0f);
    EXPECT_FALSE(Game_Manager::isLoadingADShow);
    s.frames(1);
    EXPECT_TRUE(s.complete->active_self());
    EXPECT_FALSE(s.map->active_self());
    EXPECT_TRUE(Game_Manager::isLoadingADShow);
    EXPECT_FLOAT_EQ(s.w.time_scale(), 0.2f);
    s.frames(39);
    EXPECT_FLOAT_EQ(s.w.time_scale(), 0.2f);
    s.frames(1);
    EXPECT_EQ(s.w.time_scale(), 0.0f);
    EXPECT_EQ(s.states(), (std::vector<std::string>{"Game_Complete", "Halt"}));
}

TEST(LevelResults, TheFinishingCameraIsNeverTheMainOne) {
    std::set<int> seen;
    for (int run = 0; run < 12; ++run) {
        level_scene s({.extra_cameras = 3});
        // The scene is built with seed 1, so the new seed has to be set after that and before the
        // finish picks a camera.
        s.w.platform().seed(static_cast<std::uint64_t>(run));
        s.start_driving();
        s.frames(30);
        s.gm->RaceComplete();
        s.frames(1);
        seen.insert(shown_camera(s));
    }
    // Twelve seeds must reach each extra camera at least once. Equality of the sets also rules out
    // 0, the main camera, and the -1 of an unclear choice.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST(LevelResults, WithOneCameraTheFinishIsSeenThroughTheMainCamera) {
    level_scene s({.extra_cameras = 0});
    s.start_driving();
    s.frames(30);
    s.gm->RaceComplete();
    s.frames(1);
    EXPECT_EQ(shown_camera(s), 0);
}

TEST(LevelResults, AFailedLevelShowsItsDialogueAndFreezesFortyFramesLater) {
    level_scene s({.type = LevelType::flagCollection});
    s.start_driving();
    s.gm->flagCollected = 5;
    s.gm->set_status(GameStatus::Game_Failed);
    s.frames(1);
    EXPECT_EQ(s.gm->current_Status, GameStatus::Halt);
    EXPECT_TRUE(s.failed->active_self());
    EXPECT_FALSE(s.hud->active_self());
    EXPECT_FALSE(s.map->active_self());
    // The 12 does not come from the flag objects, since this scene has none.
    EXPECT_EQ(s.flag_failed_text->value, "5/ 12");
    EXPECT_FLOAT_EQ(s.w.time_scale(), 0.2f);
    s.frames(39);
    EXPECT_FLOAT_EQ(s.w.time_scale(), 0.2f);
    // Frame 1 slows time, so this is frame 41: the same wait of 40 frames as after a completion.
    s.frames(1);
    EXPECT_EQ(s.w.time_scale(), 0.0f);
    // Handled once: the state has moved on.
    s.frames(5);
    EXPECT_EQ(s.states(), (std::vector<std::string>{"Game_Failed", "Halt"}));
}

TEST(LevelResults, ACompletedFlagLevelShowsItsFlagCount) {
    level_scene s({.type = LevelType::flagCollection});
    s.start_driving();
    s.gm->flagCollected = 9;
    s.gm->RaceComplete();
    // One frame to reach Halt and 91 of run-out, the first moment at which the result texts are
    // filled.
    s.frames(92);
    EXPECT_EQ(s.flag_complete_text->value, "9/ 12");
}

TEST(LevelResults, TheFirstSevenLevelsPayTheirDriftTotalAsCashAndEveryLevelIsSaved) {
    struct row {
        const char* scene;
        bool pays;
        std::size_t unlocked; // the level the completion unlocks
    };
    constexpr int cash_before = 100;
    // Level6 is the last level that pays and Level7 the first that does not; both sides of the
    // limit still save and unlock.
    for (const row r : {row{"Level3", true, 4}, row{"Level0", true, 1}, row{"Level6", true, 7},
                        row{"Level7", false, 8}}) {
        level_options o;
        o.scene = r.scene;
        // Far above the 2500 points driven here, so the drifts cannot end the level before
        // RaceComplete does.
        o.target = 1000000;
        o.progress_store = true;
        level_scene s(o);
        Data_Utility::Total_Cash = cash_before;
        s.start_driving();
        for (const int points : {400, 125, 125}) { // 2000 + 250 + 250
            // Each drift is scored by its own length: 400 steps give 2000, which is 5 a step, and
            // 125 steps give 250, which is 2 a step. The grip and the 16 frames bring one drift
            // into the total before the next begins.
            s.drift(points);
            s.grip();
            s.frames(16);
        }
        ASSERT_EQ(s.gm->drift_total(), 2500);
        s.gm->RaceComplete();
        // Stops one frame short of the results to show that the cash is not paid early.
        s.frames(91);
        EXPECT_EQ(Data_Utility::Total_Cash, cash_before) << r.scene;
        s.frames(1);
        const int cash_after = cash_before + (r.pays ? 2500 : 0);
        EXPECT_EQ(Data_Utility::Total_Cash, cash_after) << r.scene;
        EXPECT_EQ(s.level_total_text->value, "2500") << r.scene;
        EXPECT_EQ(s.cash_text->value, std::to_string(cash_after)) << r.scene;
        const auto cash = s.events_named("cash");
        ASSERT_EQ(cash.size(), r.pays ? 1u : 0u) << r.scene;
        if (r.pays) {
            EXPECT_EQ(cash[0].fields.at("total"), std::to_string(cash_after));
        }
        // Decodes the file on disk, so the check covers the written save and not just the values
        // in memory.
        const velmaro::player_data saved = velmaro::decode_player_data(
            engine::read_file(s.store->save_path(), velmaro::max_save_file_bytes));
        EXPECT_EQ(saved.t_C, cash_after) << r.scene;
        // Stops the test before the index below could run past the end of the list.
        ASSERT_GT(saved.lev.size(), r.unlocked);
        EXPECT_EQ(saved.lev[r.unlocked], 1) << r.scene;
    }
}

TEST(LevelResults, CashNearTheLimitStopsThereInsteadOfWrapping) {
    constexpr int most = std::numeric_limits<std::int32_t>::max();
    struct row {
        int before;
        int after; // with the level's 2000 paid in
    };
    // With 2000 paid in, most - 2000 lands exactly on the limit, most - 1999 would pass it by one
    // and is held there, and most - 2001 ends one below it, untouched by the cap.
    for (const row r : {row{most - 2000, most}, row{most - 1999, most}, row{most, most},
                        row{most - 2001, most - 1}}) {
        level_scene s({.target = 1000000, .progress_store = true});
        Data_Utility::Total_Cash = r.before;
        s.start_driving();
        s.drift(400);
        s.grip();
        s.frames(16);
        ASSERT_EQ(s.gm->drift_total(), 2000);
        s.gm->RaceComplete();
        s.frames(92);
        EXPECT_EQ(Data_Utility::Total_Cash, r.after) << r.before;
        EXPECT_EQ(s.cash_text->value, std::to_string(r.after)) << r.before;
        const velmaro::player_data saved = velmaro::decode_player_data(
            engine::read_file(s.store->save_path(), velmaro::max_save_file_bytes));
        EXPECT_EQ(saved.t_C, r.after) << r.before;
    }
}

TEST(LevelResults, ALevelCompletedJustBeforeTheLineIsNotFailedWhenTheCarCrossesIt) {
    // One lap, with a target that one drift before the line reaches.
    level_scene s({.positions = 5, .laps = 1, .target = 1500, .progress_store = true});
    velmaro::Data_Utility::Total_Cash = 0;
    s.start_driving();
    // Enters checkpoints 1 to 4, which leaves the fifth to end the only lap.
    for (int i = 1; i < 5; ++i) {
        s.enter_checkpoint(s.car_laps(), i);
    }
    s.drift(400);
    s.grip();
    // The 16 frames that bring a drift into the total elsewhere, and one more for the completion
    // to move on to Halt.
    s.frames(17);
    ASSERT_EQ(s.gm->current_Status, GameStatus::Halt);
    s.enter_checkpoint(s.car_laps(), 5); // the lap ends during the run-out
    s.frames(100);
    EXPECT_TRUE(s.complete->active_self());
    EXPECT_FALSE(s.failed->active_self());
    EXPECT_EQ(s.states(), (std::vector<std::string>{"Game_Complete", "Halt"}));
    // The whole 2000 is paid, not just the 1500 of the target, and it is paid once although the
    // lap ended too.
    EXPECT_EQ(velmaro::Data_Utility::Total_Cash, 2000);
}

TEST(LevelResults, AnEndedLevelKeepsItsResultThroughLaterChecks) {
    struct row {
        const char* name;
        GameStatus first;
    };
    for (const row r :
         {row{"completed", GameStatus::Game_Complete}, row{"failed", GameStatus::Game_Failed}}) {
        level_scene s({.type = LevelType::flagCollection, .target = 0});
        s.start_driving();
        s.gm->set_status(r.first);
        s.frames(1);
        // Flags, points and a finished race now give each later check something to decide, yet
        // none of them may add a state or open the other dialogue.
        s.gm->flagCollected = 8;
        s.gm->Check_Flag_Level(true);
        s.gm->Check_Flag_Level(false);
        s.gm->Check_Target_Skid_Points();
        s.gm->Check_Target_Skid_Points_Lap();
        s.gm->RaceComplete();
        s.frames(100);
        EXPECT_EQ(s.states(),
                  (std::vector<std::string>{std::string(velmaro::to_string(r.first)), "Halt"}))
            << r.name;
        // Two booleans that differ mean that exactly one of the dialogues is open.
        EXPECT_NE(s.complete->active_self(), s.failed->active_self()) << r.name;
    }
}

TEST(LevelResults, WithoutAProgressStoreTheRewardIsShownButNotSaved) {
    level_scene s;
    s.start_driving();
    s.gm->RaceComplete();
    s.frames(92);
    EXPECT_TRUE(s.complete->active_self());
    EXPECT_EQ(s.level_total_text->value, "0");
    EXPECT_EQ(s.w.log().count("Game_Manager: no progress store; the level's result is not saved"),
              1);
}

} // namespace
