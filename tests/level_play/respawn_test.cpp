#include "level_scene.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::level_scene;
using velmaro::GameStatus;

TEST(Respawn, WithoutARespawnModeTheLevelFailsAtOnce) {
    level_scene s;
    s.start_driving();
    s.gm->reset_chance = 2;
    s.loading_text->value = "stale";
    s.gm->respawn_vehicle();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Failed);
    EXPECT_FALSE(s.respawn->active_self());
    EXPECT_EQ(s.loading_text->value, "stale"); // its dialogue is hidden, so it is left alone
    s.frames(1);
    EXPECT_TRUE(s.failed->active_self());
    EXPECT_EQ(s.states(), (std::vector<std::string>{"Halt", "Game_Failed", "Halt"}));
}

TEST(Respawn, AFreeRespawnPutsTheCarBackAndIsOfferedAgainFiftyFramesLater) {
    level_scene s;
    s.start_driving();
    s.gm->respawn_vehicle();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Revive);
    EXPECT_TRUE(s.respawn->active_self());
    EXPECT_TRUE(s.respawn_button->active_self());
    EXPECT_FALSE(s.watch_button->active_self());
    EXPECT_EQ(s.watch_text->value, "Respawn");
    EXPECT_FALSE(s.hud->active_self());

    s.gm->Revive_chance();
    EXPECT_EQ(s.car_ctrl().requested, std::vector<std::string>{"rest_position"});
    EXPECT_FALSE(s.respawn->active_self());
    EXPECT_TRUE(s.hud->active_self());
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);

    s.frames(49);
    s.gm->respawn_vehicle();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    s.frames(1);
    s.gm->respawn_vehicle();
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Revive);
}

TEST(Respawn, TheWatchVideoChoiceCyclesItsCaptionsAndEndsWithVideoNotFound) {
    level_scene s;
    s.start_driving();
    s.gm->reset_chance = 0;
    s.gm->respawn_vehicle();
    EXPECT_FALSE(s.respawn_button->active_self());
    EXPECT_TRUE(s.watch_button->active_self());
    EXPECT_EQ(s.watch_text->value, "Watch Video To Revive");

    s.gm->watch_videoTo_Revice();
    std::vector<std::string> captions{s.loading_text->value}; // frame 0 is the choice's
    for (int frame = 1; frame <= 55; ++frame) {
        s.frames(1);
        captions.push_back(s.loading_text->value);
        if (frame == 49) {
            s.gm->respawn_vehicle(); // not yet available
            EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Revive);
        }
    }
    const std::map<int, std::string> changes{
        {0, "Loading"},           {3, "Loading."},  {6, "Loading.."},  {9, "Loading..."},
        {12, "Loading"},          {15, "Loading."}, {18, "Loading.."}, {21, "Loading..."},
        {24, "Loading"},          {27, "Loading."}, {30, "Loading.."}, {33, "Loading..."},
        {36, "Video Not Found!"}, {49, ""}};
    std::string expected;
    for (int frame = 0; frame <= 55; ++frame) {
        if (auto it = changes.find(frame); it != changes.end()) {
            expected = it->second;
        }
        EXPECT_EQ(captions[static_cast<std::size_t>(frame)], expected) << "frame " << frame;
    }
    EXPECT_TRUE(s.respawn->active_self());
    EXPECT_TRUE(s.gm->isRespawn);
}

TEST(Respawn, RespawnIsAvailableFiftyFramesAfterTheWatchVideoChoice) {
    level_scene s;
    s.start_driving();
    s.gm->reset_chance = 0;
    s.gm->respawn_vehicle();
    s.gm->watch_videoTo_Revice();
    s.frames(49);
    EXPECT_FALSE(s.gm->isRespawn);
    s.frames(1);
    EXPECT_TRUE(s.gm->isRespawn);
    // The request's last step, a frame later, ends every routine started meanwhile.
    s.gm->onResumeClick();
    EXPECT_TRUE(s.gm->is_routine_running("time_Scale1"));
    s.frames(1);
    EXPECT_FALSE(s.gm->is_routine_running("time_Scale1"));
}

TEST(Respawn, ARewardedReviveDoesNotStartTheRespawnDelay) {
    level_scene s;
    s.start_driving();
    s.gm->respawn_vehicle();
    s.gm->grant_revive_reward();
    EXPECT_EQ(s.car_ctrl().requested, std::vector<std::string>{"rest_position"});
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
    EXPECT_FALSE(s.respawn->active_self());
    s.frames(100);
    EXPECT_FALSE(s.gm->isRespawn);
}

} // namespace
