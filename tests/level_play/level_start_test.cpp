/*
 * Follows a level from loading to the first moment of driving: the hidden dialogues, the spawned
 * car, the freeze during the countdown, and the tap that releases it. Timing is checked by
 * counting frames from the one in which the countdown starts, with an assertion on each side of a
 * change. The remaining tests check the set-up a car gets from its level, its number and its drift
 * upgrade, with a fresh scene for each case.
 */
#include "level_scene.hpp"
#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::level_options;
using level_test::level_scene;
using velmaro::GameStatus;

TEST(LevelStart, SpawnsTheSelectedCarAtTheStartPointBehindTheObjectivePanel) {
    level_scene s({.car = 1});
    s.frames(1);
    EXPECT_TRUE(s.objective->active_self());
    EXPECT_FALSE(s.pause->active_self());
    EXPECT_FALSE(s.complete->active_self());
    EXPECT_FALSE(s.failed->active_self());
    EXPECT_EQ(s.w.platform().sleep_timeout(), engine::sleep_never);
    // No car exists after the first frame; it appears by the time the countdown runs, so the car
    // helpers can't be used yet.
    EXPECT_FALSE(s.gm->current_car);
    s.run_until_count_down();
    ASSERT_TRUE(s.gm->current_car);
    EXPECT_EQ(s.car().name(), "car 1");
    EXPECT_EQ(s.car().position(), s.start_point->position());
    EXPECT_EQ(s.car().rotation(), s.start_point->rotation());
    EXPECT_FALSE(s.hud->active_self());
}

TEST(LevelStart, FreezesTheCar17FramesAfterCountDownStarts) {
    level_scene s;
    s.run_until_count_down();
    // Checking after 16 frames and again one later pins the freeze to frame 17 exactly.
    s.frames(16);
    EXPECT_EQ(s.car_body().frozen(), engine::constraints::none);
    s.frames(1);
    EXPECT_EQ(s.car_body().frozen(), engine::constraints::freeze_all);
    // The count goes on for 60 more frames, then ends by itself.
    s.frames(59);
    EXPECT_TRUE(s.gm->is_routine_running("count_down"));
    // 59 frames still leave the countdown running and the 60th ends it, 77 frames after it began.
    // The car stays frozen, since only the tap releases it.
    s.frames(1);
    EXPECT_FALSE(s.gm->is_routine_running("count_down"));
    EXPECT_EQ(s.car_body().frozen(), engine::constraints::freeze_all);
}

TEST(LevelStart, ATapWithinTheSettlingFramesMeansTheCarIsNeverFrozen) {
    level_scene s;
    s.run_until_count_down();
    s.frames(10);
    // The press runs a frame itself, so the tap lands on frame 11, before the freeze due at 17.
    s.press("Tap_ToContinue");
    // 100 frames go well past the 77 of a full countdown, so a freeze that was only delayed would
    // show.
    s.frames(100);
    EXPECT_EQ(s.car_body().frozen(), engine::constraints::none);
    EXPECT_EQ(s.gm->current_Status, GameStatus::Game_Play);
}

TEST(LevelStart, TapToContinueUnfreezesShowsTheHudAndStartsEveryEngine) {
    level_scene s({.opponent = true});
    s.run_until_count_down();
    // 30 frames are past the 17 needed for the freeze, so there is something to release.
    s.frames(30);
    ASSERT_EQ(s.car_body().frozen(), engine::constraints::freeze_all);
    // Set to another status first, so that Game_Play afterwards must come from the tap. Writing
    // the field directly announces nothing, which is why a single state is expected below.
    s.gm->current_Status = GameStatus::Halt;
    s.press("Tap_ToContinue");
    EXPECT_EQ(s.car_body().frozen(), engine::constraints::none);
    EXPECT_TRUE(s.hud->active_self());
    EXPECT_FALSE(s.objective->active_self());
    EXPECT_FALSE(s.gm->is_routine_running("count_down"));
    EXPECT_TRUE(s.car_ctrl().engine_running());
    EXPECT_TRUE(s.opponent->get<level_test::fake_vehicle>()->engine_running());
    EXPECT_EQ(s.states(), std::vector<std::string>{"Game_Play"});
}

// Pairs a scene name and a car number with the speed expected after spawning. A row of 200 means
// the level leaves that car alone, as Level1 does for car 1 while holding car 0 to 150.
struct top_speed_case {
    const char* scene;
    int car;
    float kmh; // 200 is the template's own
};

class TopSpeedTable : public ::testing::TestWithParam<top_speed_case> {};

TEST_P(TopSpeedTable, SetsThePerLevelTopSpeed) {
    const top_speed_case c = GetParam();
    level_options o;
    o.scene = c.scene;
    o.car = c.car;
    level_scene s(o);
    s.run_until_count_down();
    EXPECT_FLOAT_EQ(s.car_ctrl().top_speed(), c.kmh);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TopSpeedTable,
    ::testing::Values(top_speed_case{"Level0", 0, 200.0f}, top_speed_case{"Level1", 0, 150.0f},
                      top_speed_case{"Level1", 1, 200.0f}, top_speed_case{"Level2", 0, 130.0f},
                      top_speed_case{"Level3", 0, 90.0f}, top_speed_case{"Level3", 1, 140.0f},
                      top_speed_case{"Level4", 0, 80.0f}, top_speed_case{"Level4", 1, 120.0f},
                      top_speed_case{"Level5", 0, 200.0f}, top_speed_case{"Track", 1, 200.0f}),
    [](const auto& test_case) {
        // Test names must be unique within a suite, so the car number is included: Level1, Level3
        // and Level4 occur twice.
        return test_support::case_name(std::string(test_case.param.scene) + " car " +
                                       std::to_string(test_case.param.car));
    });

TEST(LevelStart, DriftUpgradeSetsTheSteering) {
    struct row {
        int drift;
        bool assist;
        float min_angle;
        float max_angle;
        float min_rate;
        float max_rate;
        float rear_side_share;
        float catch_angle;
    };
    // 20/20 at 2 without assist is the template's own set-up.
    for (const row r :
         {row{0, false, 10, 10, 6, 6, 1, 20}, row{1, false, 35, 40, 2.5f, 2.5f, 0.66f, 45},
          row{2, true, 35, 40, 2, 4.2f, 0.63f, 45}, row{3, false, 20, 20, 2, 2, 1, 180}}) {
        // A new scene for each row gives a newly spawned car, so no row inherits steering from the
        // one before.
        level_scene s({.drift = r.drift});
        s.run_until_count_down();
        EXPECT_EQ(s.car_ctrl().stability_assist(), r.assist) << r.drift;
        EXPECT_FLOAT_EQ(s.car_ctrl().min_steer_angle(), r.min_angle) << r.drift;
        EXPECT_FLOAT_EQ(s.car_ctrl().max_steer_angle(), r.max_angle) << r.drift;
        EXPECT_FLOAT_EQ(s.car_ctrl().min_steer_rate(), r.min_rate) << r.drift;
        EXPECT_FLOAT_EQ(s.car_ctrl().max_steer_rate(), r.max_rate) << r.drift;
        EXPECT_FLOAT_EQ(s.car_ctrl().slide().rear_side_share, r.rear_side_share) << r.drift;
        EXPECT_FLOAT_EQ(s.car_ctrl().slide().catch_angle, r.catch_angle) << r.drift;
    }
}

TEST(LevelStart, ObjectiveCaptionIsClearedInLevelsOneToSix) {
    for (const char* scene : {"Level0", "Level1", "Level6", "Level7"}) {
        level_options o;
        o.scene = scene;
        level_scene s(o);
        // Called directly, without running a frame, so only this method can have changed the
        // caption.
        s.gm->level_Objectives();
        // Tries both ends of the range and the level just outside each end.
        const bool cleared = std::string(scene) == "Level1" || std::string(scene) == "Level6";
        EXPECT_EQ(s.objective_text->value.empty(), cleared) << scene;
    }
}

} // namespace
