/*
 * Drives a car through the level's trigger zones with physics running, so laps and flags are
 * counted by real overlaps and not by direct calls. A test starts the level, launches the car up
 * the y axis and runs 60 frames, enough to pass the three checkpoints and the flag.
 */
#include "level_play/level_scene.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::level_scene;
using velmaro::Lap_System;
using velmaro::LevelType;

// Sends the player's car up the line of checkpoints (y = 10, 20, 30) from below the first.
void launch(level_scene& s) {
    s.car().set_position({0, 0, 0});
    s.car().set_rotation(0);
    s.car_body().set_velocity({0, 40});
}

engine::game_object& flag_on_the_line(level_scene& s) {
    engine::game_object& flag = s.w.create("flag on the line");
    flag.set_tag("flag");
    // Between the checkpoints at 10 and 20, so a run through the lap crosses it. As a trigger it
    // is detected without blocking the car.
    flag.set_position({0, 15, 0});
    flag.add<engine::box_collider>(engine::vec2{1, 1}).set_trigger(true);
    return flag;
}

TEST(LapPhysics, ACarDrivingThroughTheZonesCountsItsLapAndPicksTheFlag) {
    level_scene s({.type = LevelType::flagCollection, .positions = 3, .laps = 5, .physics = true});
    engine::game_object& flag = flag_on_the_line(s);
    s.start_driving();
    launch(s);
    s.frames(60); // 1 s at 40 m/s: past the last checkpoint at 30 m
    EXPECT_GT(s.car().position().y, 30.0f);
    ASSERT_EQ(s.events_named("lap").size(), 1u);
    // One lap of five is complete, so the race goes on and the position is back at 0.
    EXPECT_EQ(Lap_System::player_Position, 0);
    EXPECT_EQ(s.gm->flagCollected, 1);
    EXPECT_FALSE(flag.active_self());
}

TEST(LapPhysics, AfterARestartTheFlagIsThereAgainAndCountsAgain) {
    level_scene s({.type = LevelType::flagCollection, .positions = 3, .laps = 5, .physics = true});
    engine::game_object& flag = flag_on_the_line(s);
    s.start_driving();
    launch(s);
    s.frames(60);
    ASSERT_EQ(s.gm->flagCollected, 1);
    s.gm->onRestartClick();
    EXPECT_TRUE(flag.active_self());
    EXPECT_EQ(s.gm->flagCollected, 0);
    s.frames(10); // held at the start, then free
    launch(s);
    s.frames(60);
    EXPECT_EQ(s.gm->flagCollected, 1);
    EXPECT_FALSE(flag.active_self());
    // One and not two: the restart also cleared the lap driven before it.
    EXPECT_EQ(s.car_laps().laps_completed(), 1);
}

} // namespace
