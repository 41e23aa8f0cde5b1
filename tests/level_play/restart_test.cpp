/*
 * Checks that a restart returns a running, paused or failed level to its beginning without loading
 * it again. Each test brings the scene to some state, calls onRestartClick and looks at what is
 * reset at once and what follows over the next frames. The cars go back to their starts
 * immediately and are held; the player's car is released at frame 7 and the opponent's engine
 * starts at frame 67. Other tests restart at awkward moments: before the tap to continue, before
 * the player's car exists, and while a completed level is running out.
 */
#include "level_scene.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::fake_vehicle;
using level_test::level_options;
using level_test::level_scene;
using velmaro::Camera_Manager;
using velmaro::Game_Manager;
using velmaro::GameStatus;
using velmaro::Lap_System;
using velmaro::LevelType;

// Gives a car a place, a heading and a speed that all differ from its start, so a restart that
// forgets one of them is noticed.
void drive_off(engine::game_object& car) {
    car.set_position({300, -40, 0});
    car.set_rotation(200);
    car.get<engine::rigid_body>()->set_velocity({12, 3});
}

TEST(Restart, HoldsTheCarAtItsStartForSevenFrames) {
    level_scene s({.opponent = true});
    s.start_driving();
    s.frames(20);
    drive_off(s.car());
    s.gm->onRestartClick();
    EXPECT_EQ(s.car().position(), s.start_point->position());
    EXPECT_EQ(s.car().rotation(), s.start_point->rotation());
    EXPECT_EQ(s.car_body().velocity(), engine::vec2{});
    EXPECT_EQ(s.car_ctrl().speed(), 0.0f);
    EXPECT_EQ(s.car_ctrl().current_gear(), 0);
    // The hold comes from the kinematic flag and the two brakes, not from frozen constraints,
    // which belong to the wait before the tap.
    EXPECT_EQ(s.car_body().frozen(), engine::constraints::none);
    for (int frame = 0; frame < 6; ++frame) {
        s.frames(1);
        EXPECT_TRUE(s.car_body().kinematic()) << frame;
        EXPECT_EQ(s.car_ctrl().brake_input(), 1.0f) << frame;
        EXPECT_EQ(s.car_ctrl().handbrake_input(), 1.0f) << frame;
    }
    s.frames(1);
    EXPECT_FALSE(s.car_body().kinematic());
    EXPECT_EQ(s.car_ctrl().brake_input(), 0.0f);
    EXPECT_EQ(s.car_ctrl().handbrake_input(), 0.0f);
}

TEST(Restart, BringsTheOpponentBackAndRestartsItsEngineSixtySevenFramesLater) {
    level_scene s({.opponent = true});
    s.start_driving();
    auto& ctrl = *s.opponent->get<fake_vehicle>();
    auto& body = *s.opponent->get<engine::rigid_body>();
    drive_off(*s.opponent);
    ASSERT_TRUE(ctrl.engine_running());
    s.gm->onRestartClick();
    EXPECT_EQ(s.opponent->position(), s.opp_point->position());
    EXPECT_EQ(s.opponent->rotation(), s.opp_point->rotation());
    EXPECT_FALSE(ctrl.engine_running());
    s.frames(6);
    EXPECT_TRUE(body.kinematic());
    s.frames(1);
    EXPECT_FALSE(body.kinematic());
    // 6 + 1 + 59 makes 66 frames, the last one with the engine still off; the next is 67. The body
    // was free from frame 7, so the engine follows 60 frames after it.
    s.frames(59);
    EXPECT_FALSE(ctrl.engine_running());
    s.frames(1);
    EXPECT_TRUE(ctrl.engine_running());
}

TEST(Restart, AnOpponentThatHadFinishedDrivesAgainAfterTheRestart) {
    level_scene s({.type = LevelType::Opponent_AndDrift, .laps = 1, .opponent = true});
    s.start_driving();
    auto& ctrl = *s.opponent->get<fake_vehicle>();
    // With one lap to drive, this ends the opponent's race and stops its engine. The restart has
    // to undo that finish too; the 100 frames below go well past the 67 at which the engine should
    // start.
    s.drive_lap(*s.opponent->get<Lap_System>());
    ASSERT_FALSE(ctrl.engine_running());
    s.gm->onRestartClick();
    s.frames(100);
    EXPECT_TRUE(ctrl.engine_running());
}

TEST(Restart, PutsEveryOpponentBackAtItsStart) {
    level_scene s({.opponent = true});
    engine::game_object& second = s.w.create("second opponent");
    // This opponent has no start point of its own in the scene. The place it has when the level
    // starts is what the restart must return it to, so it is set before start_driving and changed
    // by drive_off only afterwards.
    second.set_position({30, 5, 0});
    second.set_rotation(45);
    second.add<fake_vehicle>(false);
    second.add<engine::rigid_body>();
    s.gm->oppo_vehicles2 = &second;
    s.start_driving();
    drive_off(second);
    s.gm->onRestartClick();
    EXPECT_EQ(second.position(), (engine::vec3{30, 5, 0}));
    EXPECT_EQ(second.rotation(), 45.0f);
    s.frames(67);
    EXPECT_TRUE(second.get<fake_vehicle>()->engine_running());
}

TEST(Restart, AfterAFailureDrivesAgainWithTheMainCameraAndTimeRunning) {
    level_scene s;
    s.start_driving();
    s.frames(30);
    s.gm->set_status(GameStatus::Game_Failed);
    s.frames(10);
    ASSERT_TRUE(s.failed->active_self());
    s.gm->onRestartClick();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    EXPECT_FALSE(s.failed->active_self());
    EXPECT_TRUE(s.hud->active_self());
    EXPECT_TRUE(s.main_camera->get<engine::camera>()->enabled());
    EXPECT_FALSE(s.car_cameras().player_Cameras[1]->enabled());
    EXPECT_EQ(Camera_Manager::camera_NO, 1);
    EXPECT_FALSE(Game_Manager::isPause);
    s.frames(60);
    EXPECT_EQ(s.w.time_scale(), 1.0f);
    // The Halt follows from the failure, a frame after it; the restart itself adds just Game_Play.
    EXPECT_EQ(s.states(), (std::vector<std::string>{"Game_Failed", "Halt", "Game_Play"}));
}

TEST(Restart, StartsTheLevelAfreshLapsFlagsAndDriftIncluded) {
    // The target is far out of reach, so that the drift below cannot complete the level before the
    // restart.
    level_scene s({.type = LevelType::flagCollection,
                   .positions = 70,
                   .laps = 2,
                   .target = 1000000,
                   .opponent = true,
                   .flags = 3});
    s.start_driving();
    s.frames(60);
    Lap_System& laps = s.car_laps();
    Lap_System& theirs = *s.opponent->get<Lap_System>();
    s.enter(laps, *s.flags[0]);
    s.enter(laps, *s.flags[1]);
    s.enter(theirs, *s.flags[2]);
    // Passing 1 to 68 of the 70 positions brings the finish up. Entering 67 after 68 is a step
    // back and lights the wrong-way sign, so the restart has both to clear.
    for (int i = 1; i <= 68; ++i) {
        s.enter_checkpoint(laps, i);
    }
    s.enter_checkpoint(laps, 67); // wrong way
    s.enter_checkpoint(theirs, 1);
    ASSERT_TRUE(s.finish->active_self());
    ASSERT_TRUE(s.wrong_way->get<engine::image>()->enabled());
    s.drift(120);
    // The crash leaves the drift text and the redDelay routine in use. Both are checked below,
    // since a routine that outlived the restart would run on into the new attempt.
    s.crash();
    s.gm->winNumber = 2;

    s.gm->onRestartClick();
    EXPECT_EQ(Lap_System::player_Position, 0);
    EXPECT_EQ(Lap_System::opponent_Position, 0);
    EXPECT_EQ(laps.laps_completed(), 0);
    EXPECT_EQ(s.gm->flagCollected, 0);
    EXPECT_EQ(s.hud_flags->value, "0");
    EXPECT_EQ(s.gm->winNumber, 0);
    for (const auto* flag : s.flags) {
        EXPECT_TRUE(flag->active_self());
    }
    EXPECT_FALSE(s.finish->active_self());
    EXPECT_FALSE(s.wrong_way->get<engine::image>()->enabled());
    EXPECT_EQ(Game_Manager::skid_points, 0);
    EXPECT_EQ(s.skid_text->value, "");
    EXPECT_EQ(s.skid_text->color, engine::color::white());
    EXPECT_EQ(s.total_text->value, "0") << "the HUD's total reads 0 again, not nothing";
    EXPECT_FALSE(s.drift_bg->active_self());
    EXPECT_FALSE(s.gm->is_routine_running("redDelay"));

    // The flags count again and a new drift starts from nothing.
    s.frames(30);
    s.enter(laps, *s.flags[2]);
    EXPECT_EQ(s.gm->flagCollected, 1);
    s.drift(50);
    s.grip();
    s.frames(16);
    // Just the new drift counts: with the 120 points from before the restart carried over, this
    // would be 170.
    EXPECT_EQ(s.gm->drift_total(), 50);
}

TEST(Restart, ARestartedDriftLevelRunsItsFullLapsAgain) {
    level_scene s({.positions = 5, .laps = 2});
    s.start_driving();
    s.drive_lap(s.car_laps());
    s.gm->onRestartClick();
    s.frames(10);
    s.drive_lap(s.car_laps());
    // One lap before the restart and one after it. If the count were kept, the second would end
    // this two-lap level here. The third call completes two fresh laps, and with no drift driven
    // the level fails.
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    s.drive_lap(s.car_laps());
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Failed);
}

TEST(Restart, BeforeTheTapTheOpponentStartsWithThePlayerAndRacesAfterTheTap) {
    level_scene s({.opponent = true});
    s.run_until_count_down();
    auto& ctrl = *s.opponent->get<fake_vehicle>();
    s.key_back(); // the pause over the objective panel
    s.gm->onRestartClick();
    EXPECT_TRUE(s.objective->active_self());
    EXPECT_FALSE(s.hud->active_self()) << "the objective panel stays in front";
    // Longer than the 67 frames after which a restart normally starts the opponent, so an engine
    // still off shows that it waits for the tap. The player's car stays frozen for the same
    // reason.
    s.frames(100);
    EXPECT_FALSE(ctrl.engine_running()) << "no head start behind the panel";
    EXPECT_EQ(s.car_body().frozen(), engine::constraints::freeze_all);
    s.gm->Tap_ToContinue();
    EXPECT_TRUE(ctrl.engine_running());
    EXPECT_TRUE(s.car_ctrl().engine_running());
    s.frames(100);
    EXPECT_TRUE(ctrl.engine_running()) << "the opponent races";
}

TEST(Restart, ATapDuringTheRestartsHoldLeavesTheOpponentRacing) {
    level_scene s({.opponent = true});
    s.run_until_count_down();
    auto& ctrl = *s.opponent->get<fake_vehicle>();
    s.key_back();
    s.gm->onRestartClick();
    // The tap falls inside the 67 frames of the restart's hold. What remains of the hold must not
    // switch the opponent's engine off again once the tap has started it.
    s.frames(20);
    s.gm->Tap_ToContinue();
    s.frames(100);
    EXPECT_TRUE(ctrl.engine_running());
}

TEST(Restart, BeforeThePlayersCarExistsTheRestartLeavesTheStartToFinish) {
    level_scene s;
    s.key_back(); // in the first frame, before the car is placed
    ASSERT_TRUE(s.pause->active_self());
    ASSERT_FALSE(s.gm->current_car);
    // With no car to put back, the restart closes the pause and lets time run. The level's own
    // start then has to place the car and free it as usual, which the checks after start_driving
    // confirm.
    EXPECT_NO_THROW(s.gm->onRestartClick());
    EXPECT_FALSE(s.pause->active_self());
    EXPECT_EQ(s.w.time_scale(), 1.0f);
    s.start_driving();
    EXPECT_EQ(s.car().position(), s.start_point->position());
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    EXPECT_TRUE(s.hud->active_self());
    EXPECT_TRUE(s.car_ctrl().engine_running());
    EXPECT_EQ(s.car_body().frozen(), engine::constraints::none);
}

// Decided is decided: the restart waits for the result's dialogue, and the result is paid.
TEST(Restart, IsOutOfReachDuringTheCompletionsRunOutWhichIsPaid) {
    level_scene s({.progress_store = true});
    // Total_Cash is static and outlives a scene, so it is cleared to make the 2000 at the end this
    // level's payment alone.
    velmaro::Data_Utility::Total_Cash = 0;
    s.start_driving();
    s.drift(400);
    s.grip();
    // 16 frames commit the drift, which completes the level, and 30 more land inside the run-out.
    // The status is Halt by then, and the restart must be refused without being counted.
    s.frames(16);
    s.frames(30); // the run-out of a completed level
    s.gm->onRestartClick();
    EXPECT_EQ(s.gm->restarts(), 0);
    EXPECT_EQ(s.gm->current_Status, GameStatus::Halt);
    s.frames(120);
    EXPECT_TRUE(s.complete->active_self());
    EXPECT_TRUE(Game_Manager::isLoadingADShow);
    EXPECT_EQ(velmaro::Data_Utility::Total_Cash, 2000) << "a 400-point drift, paid";
}

} // namespace
