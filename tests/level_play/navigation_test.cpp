/*
 * Checks the ways out of driving: pausing by key or button, resuming, leaving for the store scene
 * and restarting. The back key arrives as frame input and so takes a frame, while the button
 * handlers are called directly and act at once. The tests follow three things that must change
 * together, the state, the static isPause and the time scale, and then run on to see that no
 * delayed step undoes them.
 */
#include "level_scene.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::level_options;
using level_test::level_scene;
using velmaro::Camera_Manager;
using velmaro::Game_Manager;
using velmaro::GameStatus;

TEST(BackKey, PausesAndResumesWhileDriving) {
    level_scene s;
    s.start_driving();
    s.key_back();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Pause);
    EXPECT_TRUE(Game_Manager::isPause);
    EXPECT_EQ(s.w.time_scale(), 0.0f);
    EXPECT_TRUE(s.pause->active_self());
    EXPECT_FALSE(s.hud->active_self());
    EXPECT_FALSE(s.complete->active_self());
    EXPECT_FALSE(s.failed->active_self());
    EXPECT_FALSE(s.map->active_self());
    // Frames and input go on at time scale 0, so the second key press is still read.
    s.frames(5);
    s.key_back();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    EXPECT_FALSE(Game_Manager::isPause);
    EXPECT_EQ(s.w.time_scale(), 1.0f);
    EXPECT_FALSE(s.pause->active_self());
    EXPECT_TRUE(s.hud->active_self());
    EXPECT_TRUE(s.map->active_self());
    // Unlike the resume button, the key starts no second time-scale step.
    EXPECT_FALSE(s.gm->is_routine_running("time_Scale1"));
    EXPECT_EQ(s.states(), (std::vector<std::string>{"Game_Pause", "Game_Play"}));
}

TEST(BackKey, NeverPausesOnceTheLevelIsDecidedOrFromTheRespawnDialogue) {
    for (const GameStatus state : {GameStatus::Game_Failed, GameStatus::Game_Complete,
                                   GameStatus::Game_Revive, GameStatus::Halt}) {
        level_scene s;
        s.start_driving();
        // Set just before the key frame, so the key is read in the same frame in which the
        // controller first meets the new state.
        s.gm->set_status(state);
        s.key_back();
        EXPECT_FALSE(Game_Manager::isPause) << static_cast<int>(state);
        EXPECT_FALSE(s.pause->active_self()) << static_cast<int>(state);
        EXPECT_NE(s.gm->current_Status, GameStatus::Game_Pause) << static_cast<int>(state);
    }
}

TEST(PauseButton, OpensThePauseAndAlwaysSetsThePauseState) {
    level_scene s;
    s.start_driving();
    s.gm->onPauseClick();
    EXPECT_TRUE(s.pause->active_self());
    EXPECT_EQ(s.w.time_scale(), 0.0f);
    // A second press while paused clears the toggle and changes nothing on screen...
    s.gm->onPauseClick();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Pause);
    EXPECT_FALSE(Game_Manager::isPause);
    EXPECT_TRUE(s.pause->active_self());
    EXPECT_EQ(s.w.time_scale(), 0.0f);
    // ...and the back key then opens the pause again.
    s.key_back();
    EXPECT_TRUE(Game_Manager::isPause);
    EXPECT_TRUE(s.pause->active_self());
}

TEST(PauseButton, ResumeRestoresDrivingAndSetsTimeAgainFortyFramesLater) {
    level_scene s;
    s.start_driving();
    s.gm->onPauseClick();
    s.gm->onResumeClick();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    EXPECT_FALSE(Game_Manager::isPause);
    EXPECT_EQ(s.w.time_scale(), 1.0f);
    EXPECT_FALSE(s.pause->active_self());
    EXPECT_TRUE(s.hud->active_self());
    EXPECT_TRUE(s.map->active_self());
    EXPECT_TRUE(s.gm->is_routine_running("time_Scale1"));
    // Time already runs at 1 after the resume, so the later step would not show. Half speed makes
    // it visible: 39 frames leave it alone and the 40th sets it back to 1.
    s.w.set_time_scale(0.5f);
    s.frames(39);
    EXPECT_EQ(s.w.time_scale(), 0.5f);
    s.frames(1);
    EXPECT_EQ(s.w.time_scale(), 1.0f);
}

TEST(PauseButton, APauseSoonAfterAResumeStaysFrozen) {
    for (const bool by_key : {false, true}) {
        level_scene s;
        s.start_driving();
        s.gm->onPauseClick();
        s.gm->onResumeClick();
        // Pauses again 10 frames into the 40-frame wait that the resume started. The 60 frames
        // after it run past the end of that wait, so a step still pending would set time going
        // under the open pause dialogue.
        s.frames(10);
        if (by_key) {
            s.key_back();
        } else {
            s.gm->onPauseClick();
        }
        s.frames(60);
        EXPECT_EQ(s.w.time_scale(), 0.0f) << (by_key ? "back key" : "button");
        EXPECT_TRUE(s.pause->active_self());
    }
}

TEST(LeaveButtons, MenuAndNextLoadTheStoreSceneAfterThreeAndFourSeconds) {
    struct row {
        bool next;
        int frames; // 60 frames a second
    };
    for (const row r : {row{false, 180}, row{true, 240}}) {
        level_scene s;
        // An empty scene is enough to give the load a target that can be recognised by name.
        s.w.scenes().add("Store", [](engine::world&) {});
        s.start_driving();
        // Leaves from a pause, so time stands still and the leave buttons have to set it going
        // again.
        s.gm->onPauseClick();
        // The number is a static that outlives the scene, so it is reset before the next button is
        // expected to raise it to 1.
        Camera_Manager::camera_NO = 0;
        if (r.next) {
            s.gm->onNextClick();
            EXPECT_EQ(Camera_Manager::camera_NO, 1);
        } else {
            s.gm->onMenuClick();
        }
        EXPECT_EQ(s.w.time_scale(), 1.0f);
        EXPECT_TRUE(s.loading_panel->active_self());
        // Three seconds are 180 frames and four are 240. The level must still be loaded two frames
        // before that, and the store scene must be there at the full count.
        s.frames(r.frames - 2);
        EXPECT_EQ(s.w.active_scene_name(), "Level0");
        s.frames(2);
        EXPECT_EQ(s.w.active_scene_name(), "Store") << (r.next ? "next" : "menu");
    }
}

TEST(LeaveButtons, RestartLevelReloadsTheSceneWithAFreshController) {
    level_scene s;
    s.start_driving();
    // Scores some drift first, so that a total of 0 afterwards points to a new controller.
    s.drift(150);
    s.grip();
    s.frames(16);
    s.gm->onRestartLevel();
    s.frames(1);
    // The reload replaced the controller, so the new one is reached through the static instance.
    // The test stops here if there is none.
    ASSERT_TRUE(Game_Manager::instance);
    EXPECT_EQ(Game_Manager::instance->drift_total(), 0);
    EXPECT_EQ(s.w.time_scale(), 1.0f);
}

} // namespace
