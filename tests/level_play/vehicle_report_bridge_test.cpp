#include "level_scene.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::fake_vehicle;
using level_test::level_scene;
using velmaro::Game_Manager;
using velmaro::GameStatus;

TEST(VehicleReports, OnlyThePlayersCarScores) {
    level_scene s({.target = 1000000});
    s.start_driving();
    auto& other = s.w.create("opponent").add<fake_vehicle>(false);
    const velmaro::vehicle_report_bridge opponent(&other);
    for (int i = 0; i < 30; ++i) {
        opponent.drift_step();
    }
    opponent.grip_step();
    EXPECT_EQ(Game_Manager::skid_points, 0);
    s.drift(30);
    EXPECT_EQ(Game_Manager::skid_points, 30);
    EXPECT_EQ(s.skid_text->value, "30");
}

TEST(VehicleReports, TheBrakeSoundIsMutedInAForwardGearWhilePausedOrOver) {
    struct row {
        int sound;
        int gear;
        GameStatus state;
        bool muted;
    };
    level_scene s({.progress_store = true});
    s.start_driving();
    const auto reports = s.player_reports();
    for (const row r :
         {row{1, 2, GameStatus::Game_Pause, true}, row{1, 1, GameStatus::Halt, true},
          row{1, 2, GameStatus::Game_Play, false}, row{1, 2, GameStatus::Game_Revive, false},
          row{1, 0, GameStatus::Halt, false}, row{1, -1, GameStatus::Halt, false},
          row{0, 2, GameStatus::Halt, false}}) {
        s.store->sound = r.sound;
        s.car_ctrl().set_current_gear(r.gear);
        s.gm->set_status(r.state);
        EXPECT_EQ(reports.brake_sound_muted(), r.muted)
            << r.sound << " " << r.gear << " " << static_cast<int>(r.state);
    }
}

TEST(VehicleReports, WithoutALevelNothingIsReportedOrMuted) {
    level_scene s;
    s.frames(20);
    const auto reports = s.player_reports();
    s.gm->object().destroy();
    s.frames(1);
    reports.drift_step();
    reports.collision();
    EXPECT_EQ(Game_Manager::skid_points, 0);
    EXPECT_FALSE(reports.brake_sound_muted());
    EXPECT_EQ(s.w.log().count_errors(), 0);
}

} // namespace
