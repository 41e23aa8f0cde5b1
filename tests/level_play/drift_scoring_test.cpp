/*
 * Checks how drift points are counted, multiplied and committed, frame by frame. A scene reports
 * drift, grip or crash; the grip starts a delay, and when it runs out the count times its combo
 * multiplier goes into the total, which may complete the level. Further drifting, a crash or the
 * respawn dialogue during the delay changes what is committed. The running count is static in
 * Game_Manager, while the total belongs to the scene's controller.
 */
#include "level_scene.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::level_options;
using level_test::level_scene;
using velmaro::Game_Manager;
using velmaro::GameStatus;

// A target out of reach, for tests that would otherwise risk completing the level: a single drift
// of 400 already meets the default one.
level_options no_target() {
    level_options o;
    o.target = 1000000;
    return o;
}

TEST(DriftScoring, CommitsSixteenFramesAfterTheDriftStops) {
    level_scene s(no_target());
    s.start_driving();
    s.drift(50);
    EXPECT_EQ(s.skid_text->value, "50");
    EXPECT_TRUE(s.drift_bg->active_self());
    s.grip();
    s.grip(); // every grip step reports; the delay starts once
    // The commit falls on frame 16 after the grip: nothing after 15 frames, everything after one
    // more.
    s.frames(15);
    EXPECT_TRUE(s.events_named("drift").empty());
    EXPECT_EQ(s.skid_text->value, "50");
    s.frames(1);
    const auto drifts = s.events_named("drift");
    ASSERT_EQ(drifts.size(), 1u);
    EXPECT_EQ(drifts[0].fields.at("points"), "50");
    EXPECT_EQ(drifts[0].fields.at("multiplier"), "1");
    EXPECT_EQ(drifts[0].fields.at("total"), "50");
    EXPECT_EQ(s.total_text->value, "50");
    EXPECT_EQ(s.skid_text->value, "");
    EXPECT_FALSE(s.drift_bg->active_self());
    EXPECT_EQ(Game_Manager::skid_points, 0);
}

// Drifting again at frame 15 cancels the commit, and the next grip starts a full delay. The counts
// add up, 150 + 120 = 270, and the multiplier follows the sum: 270 x 3 = 810, committed as one
// drift.
TEST(DriftScoring, ADriftThatResumesWithinTheDelayGoesOnWithTheSameCountAndCombo) {
    level_scene s(no_target());
    s.start_driving();
    s.drift(150);
    s.grip();
    s.frames(15);
    s.drift(120);
    EXPECT_EQ(s.skid_text->value, "270");
    EXPECT_EQ(s.combo_text->value, "3X");
    s.grip();
    s.frames(15);
    EXPECT_TRUE(s.events_named("drift").empty());
    s.frames(1);
    ASSERT_EQ(s.events_named("drift").size(), 1u);
    EXPECT_EQ(s.events_named("drift")[0].fields.at("multiplier"), "3");
    EXPECT_EQ(s.gm->drift_total(), 810);
    EXPECT_EQ(s.combo_text->value, "");
}

// The rows sit at or near the band edges: 99 x 1, 100 x 2 = 200, 250 x 3 = 750, 350 x 4 = 1400,
// 399 x 4 = 1596 and 400 x 5 = 2000. The multiplier applies to the whole count and not just to the
// points above an edge.
TEST(DriftScoring, CommitSumsFollowTheComboBands) {
    struct row {
        int points;
        int total;
        const char* caption;
    };
    for (const row r : {row{99, 99, ""}, row{100, 200, "Combo"}, row{250, 750, "3X"},
                        row{350, 1400, "4X"}, row{399, 1596, "4X"}, row{400, 2000, "5X"}}) {
        level_scene s(no_target());
        s.start_driving();
        s.drift(r.points);
        EXPECT_EQ(s.combo_text->value, r.caption) << r.points;
        s.grip();
        s.frames(16);
        EXPECT_EQ(s.gm->drift_total(), r.total) << r.points;
        EXPECT_EQ(s.total_text->value, std::to_string(r.total)) << r.points;
    }
}

TEST(DriftScoring, TheMultiplierOfALongDriftDoesNotCarryOverToAShortOne) {
    level_scene s(no_target());
    s.start_driving();
    s.drift(400);
    s.grip();
    s.frames(16);
    s.drift(50);
    s.grip();
    s.frames(16);
    // 400 x 5 + 50 x 1 = 2050. A multiplier left at 5 would have given 2250.
    EXPECT_EQ(s.gm->drift_total(), 2050);
}

TEST(DriftScoring, OneDriftOfFourHundredMeetsTheDefaultTargetWhileDriving) {
    level_scene s;
    s.start_driving();
    s.drift(400);
    s.grip();
    s.frames(16);
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Complete);
    s.frames(1);
    EXPECT_EQ(s.states(), (std::vector<std::string>{"Game_Complete", "Halt"}));
}

TEST(DriftScoring, TheTargetDoesNotCompleteALevelThatIsPausedOrOver) {
    for (const GameStatus state : {GameStatus::Game_Pause, GameStatus::Halt}) {
        level_scene s;
        s.start_driving();
        s.drift(400);
        s.grip();
        // Set after the grip, with the delay already running. The 2000 points are still added, but
        // the status must stay as it is.
        s.gm->set_status(state);
        s.frames(16);
        EXPECT_EQ(s.gm->drift_total(), 2000);
        EXPECT_EQ(s.gm->current_Status, state);
    }
}

// The count stays at 300 in red for ten frames and is zeroed on the eleventh. The commit still
// comes on frame 16 (11 + 4 + 1) after the crash, with 0 points.
TEST(DriftScoring, ACollisionShowsTheCountRedForElevenFramesAndForfeitsTheDrift) {
    level_scene s(no_target());
    s.start_driving();
    s.drift(300);
    s.crash();
    EXPECT_EQ(s.skid_text->value, "300");
    EXPECT_EQ(s.skid_text->color, engine::color::red());
    s.frames(10);
    EXPECT_EQ(s.skid_text->color, engine::color::red());
    EXPECT_EQ(Game_Manager::skid_points, 300);
    s.frames(1);
    EXPECT_EQ(s.skid_text->color, engine::color::white());
    EXPECT_EQ(Game_Manager::skid_points, 0);
    s.frames(4);
    EXPECT_TRUE(s.events_named("drift").empty());
    s.frames(1);
    ASSERT_EQ(s.events_named("drift").size(), 1u);
    EXPECT_EQ(s.events_named("drift")[0].fields.at("points"), "0");
    EXPECT_EQ(s.gm->drift_total(), 0);
}

TEST(DriftScoring, AfterACrashTheNextDriftCountsFromZeroInItsOwnBand) {
    level_scene s(no_target());
    s.start_driving();
    s.drift(450);
    EXPECT_EQ(s.combo_text->value, "5X");
    s.crash();
    s.frames(11); // the crashed count is gone
    EXPECT_EQ(s.combo_text->value, "");
    // Starts at frame 11, inside the 16-frame delay of the crash, so the crash has no commit of
    // its own and one event remains: 150 x 2 = 300.
    s.drift(150);
    EXPECT_EQ(s.skid_text->value, "150");
    EXPECT_EQ(s.combo_text->value, "Combo");
    s.grip();
    s.frames(16);
    const auto drifts = s.events_named("drift");
    ASSERT_EQ(drifts.size(), 1u);
    EXPECT_EQ(drifts[0].fields.at("points"), "150");
    EXPECT_EQ(drifts[0].fields.at("multiplier"), "2");
    EXPECT_EQ(s.gm->drift_total(), 300);
}

TEST(DriftScoring, ACollisionWithoutADriftShowsZeroInRed) {
    level_scene s(no_target());
    s.start_driving();
    s.crash();
    EXPECT_EQ(s.skid_text->value, "0");
    EXPECT_EQ(s.skid_text->color, engine::color::red());
    s.frames(11);
    EXPECT_EQ(s.skid_text->value, "0");
    EXPECT_EQ(s.skid_text->color, engine::color::white());
    // With no drift to commit, the crash must not start the commit delay.
    EXPECT_FALSE(s.gm->is_routine_running("skid_CountDelay"));
}

TEST(DriftScoring, AnOpponentsCollisionLeavesThePlayersDriftAlone) {
    level_scene s(no_target());
    s.start_driving();
    s.drift(150);
    s.grip();
    s.frames(5);
    // The argument false means the opponent's car. The player's delay runs on undisturbed, 5 + 11
    // = 16 frames, and commits 150 x 2 = 300.
    velmaro::report_collision(false);
    velmaro::report_drift_step(false);
    EXPECT_EQ(s.skid_text->color, engine::color::white());
    s.frames(11);
    EXPECT_EQ(s.gm->drift_total(), 300);
}

TEST(DriftScoring, ADriftPendingWhenTheRespawnDialogueOpensContinuesAfterTheRespawn) {
    level_scene s(no_target());
    s.start_driving();
    s.drift(150);
    s.grip();
    s.frames(5);
    s.gm->respawn_vehicle();
    // Together with the 5 frames before, this is well past the 16-frame delay, so the open
    // dialogue must have held the commit back. After the revive, 150 + 10 = 160 points are worth
    // 320.
    s.frames(30);
    EXPECT_TRUE(s.events_named("drift").empty());
    s.gm->Revive_chance();
    s.drift(10);
    EXPECT_EQ(s.skid_text->value, "160");
    s.grip();
    s.frames(16);
    EXPECT_EQ(s.gm->drift_total(), 320);
}

} // namespace
