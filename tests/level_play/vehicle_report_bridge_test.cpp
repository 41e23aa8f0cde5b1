/*
 * Checks the bridge that carries a vehicle controller's reports to the level: drift and grip
 * steps, collisions, and the question whether the brake sound is muted. The tests build
 * controllers of the vehicle package next to the scene's own car, call the bridge directly in
 * place of the physics, and read the result from the game manager, the static skid_points and the
 * HUD texts. Scoring and crashes count for the player's car alone, while the brake rule holds for
 * an opponent too. A bridge also has to work when the level is gone.
 */
#include "game/level_play/travel_direction.hpp"
#include "level_scene.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::level_options;
using level_test::level_scene;
using velmaro::Game_Manager;
using velmaro::GameStatus;
using velmaro::vehicle_report_bridge;

// A controller of the vehicle package, reporting through a bridge of its own.
vehicle::vehicle_controller& real_car(level_scene& s, bool player) {
    // The world owns the object and its components, so the returned reference is good while the
    // scene lives. The bridge is added to the same object, which is how reports() finds it again.
    engine::game_object& car = s.w.create(player ? "player car" : "opponent car");
    car.add<engine::rigid_body>();
    auto& controller = car.add<vehicle::vehicle_controller>();
    controller.set_player(player);
    controller.set_listener(&car.add<vehicle_report_bridge>());
    return controller;
}

vehicle_report_bridge& reports(const vehicle::vehicle_controller& car) {
    return *car.object().get<vehicle_report_bridge>();
}

TEST(VehicleReports, ThePlayersDriftStepsScoreAndItsGripStepStartsTheCommit) {
    level_scene s({.target = 1000000});
    s.start_driving();
    auto& car = real_car(s, true);
    vehicle_report_bridge& bridge = reports(car);
    for (int i = 0; i < 30; ++i) {
        bridge.drift_step(car);
    }
    EXPECT_EQ(Game_Manager::skid_points, 30);
    EXPECT_EQ(s.skid_text->value, "30");
    bridge.grip_step(car);
    // A drift step is worth one point at once, but the total moves only when the commit is done,
    // 16 frames after the grip step.
    s.frames(16);
    EXPECT_EQ(s.gm->drift_total(), 30);
}

// The bridge asks the car's travel direction on every step and keeps it once found: one the
// level adds after the car's first steps is found then, and drifts against the track stop
// scoring.
TEST(VehicleReports, ATravelDirectionAddedLaterIsFollowedFromThen) {
    level_scene s({.target = 1000000});
    s.start_driving();
    auto& car = real_car(s, true);
    // The car stands on the line that is added later, at angle 0. The track runs
    // counter-clockwise, so its way there is (0, 1), and a velocity of (0, -15) is exactly 180
    // degrees off.
    car.object().set_local_position({60, 0, 0});
    car.object().get<engine::rigid_body>()->set_velocity({0, -15}); // clockwise
    for (int i = 0; i < 10; ++i) {
        reports(car).drift_step(car);
    }
    EXPECT_EQ(Game_Manager::skid_points, 10) << "no direction known: every drift step scores";
    std::vector<engine::vec2> circle;
    for (int d = 0; d < 360; d += 5) {
        circle.push_back(engine::rotate(engine::vec2{60, 0}, static_cast<float>(d)));
    }
    auto& travel = car.object().add<velmaro::travel_direction>(circle, 12.0f);
    for (int i = 0; i < 10; ++i) {
        reports(car).drift_step(car);
    }
    EXPECT_TRUE(travel.against());
    EXPECT_EQ(Game_Manager::skid_points, 10) << "against the track a drift step scores nothing";
}

TEST(VehicleReports, OnlyThePlayersCollisionsCancelADrift) {
    level_scene s({.target = 1000000});
    s.start_driving();
    auto& mine = real_car(s, true);
    auto& theirs = real_car(s, false);
    for (int i = 0; i < 30; ++i) {
        reports(mine).drift_step(mine);
        reports(theirs).drift_step(theirs); // an opponent never scores
    }
    EXPECT_EQ(Game_Manager::skid_points, 30);
    const engine::collision hit{nullptr, nullptr, 1, 10.0f};
    // The opponent's hit comes first, while the drift is still alive, so that a white text proves
    // it was ignored. The player's hit then turns the text red, and after the 16 frames of a
    // commit none of the 30 points have reached the total.
    reports(theirs).collision(theirs, hit);
    EXPECT_EQ(s.skid_text->color, engine::color::white());
    reports(mine).collision(mine, hit);
    EXPECT_EQ(s.skid_text->color, engine::color::red());
    s.frames(16);
    EXPECT_EQ(s.gm->drift_total(), 0);
}

// The HUD names what cost the drift, for about a second; a knock with no drift on names nothing.
TEST(VehicleReports, ACrashThatCostsADriftSaysWhatWasHit) {
    struct crash_case {
        const char* what;
        int drift_steps;
        bool into_a_car;
        const char* reason;
    };
    const crash_case cases[] = {
        {"a wall during a drift", 30, false, "WALL!"},
        {"a car during a drift", 30, true, "CAR!"},
        {"a wall with no drift", 0, false, ""},
    };
    for (const crash_case& c : cases) {
        SCOPED_TRACE(c.what);
        level_scene s({.target = 1000000});
        s.start_driving();
        auto& mine = real_car(s, true);
        auto& other = real_car(s, false);
        engine::game_object& wall = s.w.create("wall");
        vehicle_report_bridge& bridge = reports(mine);
        for (int i = 0; i < c.drift_steps; ++i) {
            bridge.drift_step(mine);
        }
        // The other object is a car with its own controller and the wall is a bare object. That
        // difference decides between the two words.
        const engine::collision hit{c.into_a_car ? &other.object() : &wall, nullptr, 1, 10.0f};
        bridge.collision(mine, hit);
        EXPECT_EQ(s.crash_reason_text->value, c.reason);
        s.frames(59);
        EXPECT_EQ(s.crash_reason_text->value, c.reason) << "still up after 59 frames";
        // 59 + 2 makes 61 frames, one past a second at 60 frames, which leaves the exact frame of
        // the clearing open.
        s.frames(2);
        EXPECT_EQ(s.crash_reason_text->value, "") << "gone after a second";
    }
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
    auto& car = real_car(s, false); // every car's brake follows the rule
    // Muting needs three things together: sound at 1, a gear of 1 or more, and a status of
    // Game_Pause or Halt. Each unmuted row breaks one of them; Game_Revive does not count as
    // paused, and gears 0 and -1 are not forward.
    for (const row r :
         {row{1, 2, GameStatus::Game_Pause, true}, row{1, 1, GameStatus::Halt, true},
          row{1, 2, GameStatus::Game_Play, false}, row{1, 2, GameStatus::Game_Revive, false},
          row{1, 0, GameStatus::Halt, false}, row{1, -1, GameStatus::Halt, false},
          row{0, 2, GameStatus::Halt, false}}) {
        s.store->sound = r.sound;
        car.set_current_gear(r.gear);
        s.gm->set_status(r.state);
        EXPECT_EQ(reports(car).brake_sound_muted(car), r.muted)
            << r.sound << " " << r.gear << " " << static_cast<int>(r.state);
    }
}

TEST(VehicleReports, WithoutALevelNothingIsReportedOrMuted) {
    level_scene s({.progress_store = true});
    s.frames(1);
    auto& car = real_car(s, true);
    s.gm->object().destroy();
    // Lets the destruction take effect before the bridge is used. Its calls must then do nothing,
    // and the mute question must answer false even in gear 2.
    s.frames(1);
    vehicle_report_bridge& bridge = reports(car);
    bridge.drift_step(car);
    bridge.collision(car, {nullptr, nullptr, 1, 10.0f});
    car.set_current_gear(2);
    EXPECT_EQ(Game_Manager::skid_points, 0);
    EXPECT_FALSE(bridge.brake_sound_muted(car));
    EXPECT_EQ(s.w.log().count_errors(), 1); // the fresh store's missing save file only
}

} // namespace
