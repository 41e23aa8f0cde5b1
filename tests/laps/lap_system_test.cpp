/*
 * Drives the cars of a small level through numbered checkpoints and checks what their lap trackers
 * make of it: laps counted, the wrong-way warning, the finish line, flags picked up and who wins.
 * A test builds a scene, starts driving, then enters checkpoints in an order of its choice and
 * runs frames where something is delayed. The player's and the opponent's positions are static
 * members of Lap_System, while laps are asked of one tracker. Outcomes are read from the level
 * manager's status and winner number, the marks on the result screen and the logged events.
 */
#include "level_play/level_scene.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace {

using level_test::fake_vehicle;
using level_test::level_options;
using level_test::level_scene;
using velmaro::GameStatus;
using velmaro::Lap_System;
using velmaro::LevelType;

// True only when the image and its animator are both enabled, so a false result needs just one of
// them off. It dereferences the scene's warning object, so it is not for a scene built without
// one.
bool warning_shown(const level_scene& s) {
    return s.wrong_way->get<engine::image>()->enabled() &&
           s.wrong_way->get<engine::animator>()->enabled();
}

TEST(LapSystem, CountsCheckpointsInOrderAndChecksTheLevelAtTheLastLap) {
    level_scene s({.positions = 5, .laps = 2});
    s.start_driving();
    Lap_System& laps = s.car_laps();
    for (int i = 1; i <= 4; ++i) {
        s.enter_checkpoint(laps, i);
        EXPECT_EQ(Lap_System::player_Position, i);
    }
    // The last of the 5 checkpoints closes the lap: the position returns to 0 rather than staying
    // at 5, so that the next lap starts at 1 again. One lap of two leaves the level undecided.
    s.enter_checkpoint(laps, 5);
    EXPECT_EQ(Lap_System::player_Position, 0);
    EXPECT_EQ(laps.laps_completed(), 1);
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    s.drive_lap(laps);
    EXPECT_EQ(laps.laps_completed(), 2);
    // No drift points: the drift level is lost when the laps run out.
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Failed);
    const auto laps_events = s.events_named("lap");
    ASSERT_EQ(laps_events.size(), 2u);
    EXPECT_EQ(laps_events[1].fields.at("car"), "player");
    EXPECT_EQ(laps_events[1].fields.at("lap"), "2");
}

TEST(LapSystem, KnowsTheLastCheckpointPassedInOrderForARevive) {
    level_scene s({.positions = 5, .laps = 3});
    s.start_driving();
    Lap_System& laps = s.car_laps();
    EXPECT_EQ(laps.last_checkpoint_passed(), 0);
    s.enter_checkpoint(laps, 1);
    s.enter_checkpoint(laps, 2);
    s.enter_checkpoint(laps, 4); // out of order: not passed
    EXPECT_EQ(laps.last_checkpoint_passed(), 2);
    s.drive_lap(laps);
    // 0 is the answer before any checkpoint is passed, so the end of a lap reads as 5 here,
    // although player_Position goes back to 0 there.
    EXPECT_EQ(laps.last_checkpoint_passed(), 5);
}

TEST(LapSystem, DrivingBackOneCheckpointWarnsAndFollowsThePositionBack) {
    level_scene s({.positions = 5});
    s.start_driving();
    Lap_System& laps = s.car_laps();
    for (int b : {1, 2, 3}) {
        s.enter_checkpoint(laps, b);
    }
    EXPECT_FALSE(warning_shown(s));
    // From 3 back to 2 the position follows down. That makes the next 3 a step forward again,
    // which takes the warning away at once instead of after its three seconds.
    s.enter_checkpoint(laps, 2);
    EXPECT_TRUE(warning_shown(s));
    EXPECT_EQ(Lap_System::player_Position, 2);
    s.enter_checkpoint(laps, 3);
    EXPECT_FALSE(warning_shown(s));
    EXPECT_EQ(Lap_System::player_Position, 3);
}

TEST(LapSystem, TheWarningGoesAwayByItselfThreeSecondsLater) {
    level_scene s({.positions = 5});
    s.start_driving();
    Lap_System& laps = s.car_laps();
    s.enter_checkpoint(laps, 1);
    s.enter_checkpoint(laps, 2);
    s.enter_checkpoint(laps, 1);
    // Three seconds are 180 frames here. 175 falls short and 10 more make 185, so neither check
    // depends on the exact frame of the hide.
    s.frames(175);
    EXPECT_TRUE(warning_shown(s));
    s.frames(10);
    EXPECT_FALSE(warning_shown(s));
}

TEST(LapSystem, EachStepBackKeepsTheWarningUpForThreeSecondsMore) {
    level_scene s({.positions = 8});
    s.start_driving();
    Lap_System& laps = s.car_laps();
    // Backwards round the lap from the start line, a checkpoint every second.
    for (int b : {8, 7, 6, 5}) {
        // The first gate, 8, has no earlier one to compare with, so the first warning comes with
        // 7, at frame 60.
        s.enter_checkpoint(laps, b);
        s.frames(60);
    }
    // The warnings came at frames 60, 120 and 180, and the clock now stands at 240. Frame 270 is
    // past the first one's end at 240, frame 355 is just short of the last one's at 360, and frame
    // 365 is past it.
    s.frames(30);
    EXPECT_TRUE(warning_shown(s)) << "the first step's three seconds are up, not the last's";
    s.frames(85);
    EXPECT_TRUE(warning_shown(s));
    s.frames(10);
    EXPECT_FALSE(warning_shown(s));
}

// A hide scheduled before a forward step, or at the other value across the start line, must not
// cut the latest warning short.
TEST(LapSystem, AnEarlierWarningsHideNeverCutsTheLatestShort) {
    // frames_before counts from the previous gate, not from the start of the case.
    struct gate {
        int frames_before;
        int checkpoint;
    };
    struct warning_case {
        const char* what;
        std::vector<gate> gates; // after 1, 2, 3 in order; the last one a backward step
    };
    // In the first case the steps fall at frames 0, 50 and 170, so the first warning's hide, due
    // at 180, would come 10 frames into the last warning. In the second they fall at 0, 0, 30 and
    // 120, and a hide due at 180 would leave the last warning only 60 frames.
    const warning_case cases[] = {
        {"back, forward, back", {{0, 2}, {50, 3}, {120, 2}}},
        {"back across the start line twice", {{0, 2}, {0, 1}, {30, 5}, {90, 4}}},
    };
    for (const warning_case& c : cases) {
        level_scene s({.positions = 5});
        s.start_driving();
        Lap_System& laps = s.car_laps();
        for (int b : {1, 2, 3}) {
            s.enter_checkpoint(laps, b);
        }
        for (const gate& g : c.gates) {
            s.frames(g.frames_before);
            s.enter_checkpoint(laps, g.checkpoint);
        }
        int shown_frames = 0;
        // The count starts at the last backward step. The cap ends the loop if the warning never
        // goes, and the check below then fails on 400 instead of the test hanging.
        while (warning_shown(s) && shown_frames < 400) {
            s.frames(1);
            ++shown_frames;
        }
        // Three seconds of scaled time: 180 frames, give or take the frame the hide falls in.
        EXPECT_NEAR(shown_frames, 180, 1) << c.what;
    }
}

TEST(LapSystem, BackwardsAcrossTheStartLineWarnsAtTheSecondCheckpoint) {
    level_scene s({.positions = 5});
    s.start_driving();
    Lap_System& laps = s.car_laps();
    // At the start the next checkpoint is 1 and none has been passed, so 5 is neither a step on
    // nor a step back. Only 4 after 5 shows the direction. player_Position stays 0 all the while,
    // so it cannot be what the tracker compares with.
    s.enter_checkpoint(laps, 5);
    EXPECT_FALSE(warning_shown(s));
    s.enter_checkpoint(laps, 4);
    EXPECT_TRUE(warning_shown(s));
    EXPECT_EQ(Lap_System::player_Position, 0);
    // Forward again through 5: the second value follows and the warning goes.
    s.enter_checkpoint(laps, 5);
    EXPECT_FALSE(warning_shown(s));
    EXPECT_EQ(Lap_System::player_Position, 0);
    // A normal lap still counts from the start.
    s.drive_lap(laps);
    EXPECT_EQ(laps.laps_completed(), 1);
}

// Lap after lap the wrong way round: the warning stays up at every checkpoint, the laps after
// the first too (the first lap's last checkpoint, 1, reads as a step on from the start).
TEST(LapSystem, EveryLapDrivenBackwardsKeepsTheWarningUp) {
    level_scene s({.positions = 5, .laps = 3});
    s.start_driving();
    Lap_System& laps = s.car_laps();
    for (int lap = 1; lap <= 3; ++lap) {
        for (int b = 5; b >= 1; --b) {
            // One second between checkpoints is well inside the three that a warning lasts. It can
            // go out here only if a step clears it or several in a row fail to renew it.
            s.frames(60);
            s.enter_checkpoint(laps, b);
            const bool first = lap == 1 && b == 5; // nothing to compare it with yet
            EXPECT_EQ(warning_shown(s), !first) << "lap " << lap << ", checkpoint " << b;
        }
    }
    // Fifteen checkpoints were entered, but never 1 to 5 in order, so no lap counts.
    EXPECT_EQ(laps.laps_completed(), 0);
    // Turned round, forward again from the start line: the warning goes at the first step on.
    s.enter_checkpoint(laps, 1);
    s.enter_checkpoint(laps, 2);
    EXPECT_FALSE(warning_shown(s));
}

TEST(LapSystem, SkippedAndUnknownCheckpointsLeaveThePositionAlone) {
    level_scene s({.positions = 5});
    s.start_driving();
    Lap_System& laps = s.car_laps();
    s.enter_checkpoint(laps, 1);
    s.enter_checkpoint(laps, 3);
    EXPECT_EQ(Lap_System::player_Position, 1);
    // It has the tag and collider of a checkpoint, so only its name sets it apart: a number, but
    // beyond the level's 5.
    engine::game_object& beyond = s.w.create("9");
    beyond.set_tag("LapCollider");
    beyond.add<engine::collider>();
    s.enter(laps, beyond);
    EXPECT_EQ(Lap_System::player_Position, 1);
    engine::game_object& misnamed = s.w.create("checkpoint two");
    misnamed.set_tag("LapCollider");
    misnamed.add<engine::collider>();
    s.enter(laps, misnamed);
    EXPECT_EQ(Lap_System::player_Position, 1);
    EXPECT_EQ(
        s.w.log().count("Lap_System: checkpoint \"checkpoint two\" is not named by its number"), 1);
    EXPECT_FALSE(warning_shown(s));
}

TEST(LapSystem, TheFinishLineAppearsAtCheckpoint67) {
    // The level with 66 checkpoints is the counter-case: its lap ends before there is a 67, so the
    // finish line stays hidden. With 70 the line shows at 67, and the lap goes on to 70.
    for (const int positions : {70, 66}) {
        level_scene s({.positions = positions, .laps = 2});
        s.start_driving();
        s.frames(60); // the tracker hides the finish line a second after it is created
        ASSERT_FALSE(s.finish->active_self());
        Lap_System& laps = s.car_laps();
        for (int i = 1; i <= 66; ++i) {
            s.enter_checkpoint(laps, i);
        }
        EXPECT_FALSE(s.finish->active_self());
        if (positions == 70) {
            s.enter_checkpoint(laps, 67);
            EXPECT_TRUE(s.finish->active_self());
            // Checkpoint 70 for the second time in order runs the level's check.
            for (int i = 68; i <= 70; ++i) {
                s.enter_checkpoint(laps, i);
            }
            EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
            s.drive_lap(laps);
            EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Failed);
        }
    }
}

TEST(LapSystem, AMissingWarningIsLoggedOncePerTrackerAndSkipped) {
    level_scene s({.positions = 5, .opponent = true, .wrong_way = false});
    s.start_driving();
    EXPECT_EQ(s.w.log().count("wrongWayImage Not Found!"), 2); // the opponent's and the car's
    Lap_System& laps = s.car_laps();
    // The step from 2 back to 1 is one that would show the warning, and 200 frames carry the test
    // past the time of its hide. Both have to cope without the object and without logging it
    // again.
    s.enter_checkpoint(laps, 1);
    s.enter_checkpoint(laps, 2);
    s.enter_checkpoint(laps, 1);
    s.frames(200);
    EXPECT_EQ(s.w.log().count("wrongWayImage Not Found!"), 2);
    EXPECT_EQ(s.w.log().count_errors(), 0);
}

TEST(LapSystem, FlagsPickedByThePlayerCountAndThoseTouchedByTheOpponentAreJustRemoved) {
    level_scene s({.type = LevelType::flagCollection,
                   .positions = 5,
                   .laps = 1,
                   .opponent = true,
                   .flags = 3});
    s.start_driving();
    Lap_System& mine = s.car_laps();
    Lap_System& theirs = *s.opponent->get<Lap_System>();
    s.enter(mine, *s.flags[0]);
    s.enter(mine, *s.flags[0]); // a second collider of the car in the same step
    s.enter(theirs, *s.flags[1]);
    s.enter(mine, *s.flags[2]);
    // The first flag counts once although it was entered twice, and the opponent's does not count,
    // so 1 + 1 = 2 of the three.
    EXPECT_EQ(s.gm->flagCollected, 2);
    EXPECT_EQ(s.hud_flags->value, "2");
    for (const auto* flag : s.flags) {
        EXPECT_FALSE(flag->active_self());
    }
}

TEST(LapSystem, TheFirstLapEndOfTheFlagLevelDecidesIt) {
    struct row {
        bool opponent_first;
        int flags;
        GameStatus result;
    };
    // The first row wins, and each of the others changes one thing: the opponent is first, or a
    // flag is missing. So 8 flags are enough and 7 are not. The scene has 3 laps, which shows that
    // the first lap's end decides and not the last.
    for (const row r :
         {row{false, 8, GameStatus::Game_Complete}, row{true, 8, GameStatus::Game_Failed},
          row{false, 7, GameStatus::Game_Failed}}) {
        level_scene s({.type = LevelType::flagCollection,
                       .positions = 5,
                       .laps = 3,
                       .target = 1000000,
                       .opponent = true});
        s.start_driving();
        s.drift(400);
        s.grip();
        s.frames(16);
        // The target starts at a million, out of reach while the drift is scored, and drops to
        // 2000 once the points are in. The drift part is then met in every row, leaving flags and
        // finishing order to decide.
        s.gm->target_Skid_Points = 2000;
        s.gm->flagCollected = r.flags;
        if (r.opponent_first) {
            s.drive_lap(*s.opponent->get<Lap_System>());
            EXPECT_EQ(s.gm->winNumber, 2);
        }
        s.drive_lap(s.car_laps());
        EXPECT_EQ(s.gm->current_Status, r.result) << r.opponent_first << " " << r.flags;
        // The position mark follows who was first, not the result: the row with 7 flags fails and
        // still gets its tick.
        EXPECT_EQ(s.marks["position_tick"]->active_self(), !r.opponent_first);
    }
}

TEST(LapSystem, AnOpponentFinishingFirstStopsAndThePlayersLastLapFails) {
    level_scene s({.type = LevelType::Opponent_AndDrift,
                   .positions = 5,
                   .laps = 2,
                   .target = 1000000,
                   .opponent = true});
    s.start_driving();
    s.drift(400);
    s.grip();
    s.frames(16);
    s.gm->target_Skid_Points = 2000;
    auto& opponent_ctrl = *s.opponent->get<fake_vehicle>();
    Lap_System& theirs = *s.opponent->get<Lap_System>();
    ASSERT_TRUE(opponent_ctrl.engine_running());
    s.drive_lap(theirs);
    s.drive_lap(s.car_laps());
    // 0 means nobody has finished: each car has driven one lap of two. Later 2 stands for the
    // opponent, as 1 does for the player in the next test.
    EXPECT_EQ(s.gm->winNumber, 0);
    EXPECT_TRUE(opponent_ctrl.engine_running());
    s.drive_lap(theirs);
    EXPECT_EQ(s.gm->winNumber, 2);
    EXPECT_FALSE(opponent_ctrl.engine_running());
    s.drive_lap(s.car_laps());
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Failed);
    // The marks show why the level failed: the drift points were reached, but the place was lost.
    EXPECT_TRUE(s.marks["drift_points_tick"]->active_self());
    EXPECT_FALSE(s.marks["drift_points_cross"]->active_self());
    EXPECT_TRUE(s.marks["position_cross"]->active_self());
    EXPECT_FALSE(s.marks["position_tick"]->active_self());
    const auto laps = s.events_named("lap");
    // The laps were driven in turn, opponent, player, opponent, player, so index 2 is the
    // opponent's second lap.
    ASSERT_EQ(laps.size(), 4u);
    EXPECT_EQ(laps[2].fields.at("car"), "opponent");
    EXPECT_EQ(laps[2].fields.at("lap"), "2");
}

TEST(LapSystem, ThePlayerFinishingFirstWinsTheRace) {
    level_scene s({.type = LevelType::Opponent_AndDrift,
                   .positions = 5,
                   .laps = 1,
                   .target = 1000000,
                   .opponent = true});
    s.start_driving();
    s.drift(400);
    s.grip();
    s.frames(16);
    s.gm->target_Skid_Points = 2000;
    // With one lap to drive, this one is the last, and the opponent has entered no checkpoint yet.
    s.drive_lap(s.car_laps());
    EXPECT_EQ(s.gm->winNumber, 1);
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Complete);
}

TEST(LapSystem, AnOpponentInADriftLevelStopsAfterItsLaps) {
    level_scene s({.positions = 5, .laps = 2, .opponent = true});
    s.start_driving();
    auto& opponent_ctrl = *s.opponent->get<fake_vehicle>();
    Lap_System& theirs = *s.opponent->get<Lap_System>();
    s.drive_lap(theirs);
    EXPECT_TRUE(opponent_ctrl.engine_running());
    s.drive_lap(theirs);
    EXPECT_FALSE(opponent_ctrl.engine_running());
    // Backwards or skipped checkpoints mean nothing to an opponent's tracker.
    s.enter_checkpoint(theirs, 2);
    EXPECT_EQ(Lap_System::opponent_Position, 0);
}

} // namespace
