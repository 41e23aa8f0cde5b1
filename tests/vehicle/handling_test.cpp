/*
 * Drives one car on a flat_track through scripted inputs and checks how it accelerates, brakes,
 * steers, slides, reports and sounds. A typical test starts the engine, calls reach for a speed,
 * sets the driver's next inputs, steps the world and reads the result. Speeds are in km/h on the
 * controller and in m/s on the body and in collisions, hence the divisions by 3.6. A car with
 * rotation 0 faces +y, so distance is read from y and a sideways error from x.
 */
#include "engine/physics/colliders.hpp"
#include "engine/rigid_body.hpp"
#include "flat_track.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using vehicle_test::flat_track;
constexpr float step_seconds = engine::fixed_step_seconds;

TEST(Handling, AcceleratesThroughTheGearsUpToTheTopSpeedCap) {
    flat_track t;
    t.start_engine();
    t.driver->next = {1, 0, 0, 0};
    float fastest = 0;
    // Negative means that 100 km/h has not been reached yet, so the test in the loop records the
    // first time and no later one.
    float time_to_100 = -1;
    int top_gear = 0;
    for (int i = 0; i < 3000; ++i) { // a minute flat out
        t.step();
        fastest = std::max(fastest, t.controller->speed());
        top_gear = std::max(top_gear, t.controller->current_gear());
        if (time_to_100 < 0 && t.controller->speed() >= 100) {
            time_to_100 = static_cast<float>(i) * step_seconds;
        }
    }
    // Regression figures of the test car (180 km/h, 5 m/s²).
    EXPECT_GT(time_to_100, 5.0f);
    EXPECT_LT(time_to_100, 10.0f);
    // The half km/h allows for a slight overshoot of the cap, while the next check makes sure the
    // car really gets there.
    EXPECT_LE(fastest, 180.5f);
    EXPECT_GT(fastest, 178.0f);
    EXPECT_EQ(top_gear, 6);
    EXPECT_NEAR(t.car->position().x, 0, 0.01f) << "straight ahead stays straight";
}

TEST(Handling, LoweredTopSpeedCapsARunningCar) {
    flat_track t;
    t.start_engine();
    ASSERT_TRUE(t.reach(150));
    // reach has left the throttle fully open, so the car has to slow down against its own drive,
    // with 250 steps or 5 s to do it.
    t.controller->set_top_speed(90);
    t.step(250);
    EXPECT_NEAR(t.controller->speed(), 90, 1.0f);
}

TEST(Handling, FullBrakeStopsFromHundredWithinARegressionDistance) {
    flat_track t;
    t.start_engine();
    ASSERT_TRUE(t.reach(100));
    const float from = t.car->position().y;
    t.driver->next = {0, 0, 1, 0};
    int steps = 0;
    // The step limit ends the loop after 20 s if the car never stops.
    while (t.controller->speed() > 0.1f && steps < 1000) {
        t.step();
        ++steps;
    }
    const float distance = t.car->position().y - from;
    // 100 km/h is 27.8 m/s, and 27.8² / (2 * 9) gives the 43 m. At that rate the stop takes about
    // 3.1 s, which the limit of 4.5 s leaves room for.
    EXPECT_GT(distance, 35.0f); // 9 m/s² ideal would be 43 m
    EXPECT_LT(distance, 55.0f);
    EXPECT_LT(static_cast<float>(steps) * step_seconds, 4.5f);
    // The brake input is still full from the stop above; that is what makes the car go backwards
    // here.
    t.step(100);
    EXPECT_EQ(t.controller->current_gear(), -1) << "the brake held at a standstill reverses";
    EXPECT_LT(t.car->position().y, from + distance - 2);
    t.driver->next = {1, 0, 0, 0};
    t.step(250);
    EXPECT_GE(t.controller->current_gear(), 1) << "the throttle brakes and drives forward again";
    EXPECT_GT(t.car->position().y, from + distance);
}

TEST(Handling, HeldBrakeAndHandbrakeHoldTheCarAgainstTheThrottle) {
    flat_track t;
    t.start_engine();
    ASSERT_TRUE(t.reach(60));
    // Speed and gear are both cleared, so the holds set next act on a car at rest, not on one that
    // still has to brake.
    t.controller->set_speed(0);
    t.controller->set_current_gear(0);
    t.controller->set_brake_input(1);
    t.controller->set_handbrake_input(1);
    t.driver->next = {1, 0, 0, 0};
    // One step passes before the position is noted, so settling under the brakes is not measured
    // as movement.
    t.step();
    const engine::vec2 held = t.car->position().xy();
    t.step(50);
    EXPECT_LT((t.car->position().xy() - held).length(), 0.05f);
    EXPECT_EQ(t.controller->brake_input(), 1);
    // What is set on the controller stays until it is cleared, whatever the driver asks for. The
    // throttle has been open all along, so clearing both is enough to set the car moving.
    t.controller->set_brake_input(0);
    t.controller->set_handbrake_input(0);
    t.step(100);
    EXPECT_GT(t.controller->speed(), 20) << "released, the car drives off";
    EXPECT_GE(t.controller->current_gear(), 1);
}

TEST(Handling, HandbrakeTurnDriftsWhileStraightDrivingGrips) {
    flat_track t;
    t.start_engine();
    ASSERT_TRUE(t.reach(100));
    t.driver->next = {0.5f, 0, 0, 0};
    // Clears the counts gathered while speeding up, so that the 200 steps below must account for
    // exactly 200 grip reports.
    t.listener = {};
    t.step(200);
    EXPECT_EQ(t.listener.drift_steps, 0);
    EXPECT_EQ(t.listener.grip_steps, 200);
    EXPECT_LT(std::abs(t.controller->rear_right_sideways_slip()), 0.01f);

    // The handbrake with some steering for 0.3 s breaks the rear loose. It is then released, so
    // the slide counted below has to carry on by itself.
    t.driver->next = {0.3f, 0.6f, 0, 1};
    t.step(15);
    t.driver->next = {0.6f, 0.3f, 0, 0};
    int sliding = 0;
    for (int i = 0; i < 60; ++i) {
        t.step();
        // The slide is counted here from the slip and below from the listener, so the measured
        // value and the report must both show it.
        sliding += vehicle::is_drift(t.controller->rear_right_sideways_slip()) ? 1 : 0;
    }
    EXPECT_GT(sliding, 20) << "the rear steps out and keeps sliding";
    EXPECT_GT(t.listener.drift_steps, 20);
    EXPECT_TRUE(t.car->find_child("wheel_rr")->get<engine::trail>() != nullptr);
}

TEST(Handling, SkidMarksFollowTheSlide) {
    flat_track t;
    t.start_engine();
    ASSERT_TRUE(t.reach(90));
    auto* marks = t.car->find_child("wheel_rl")->get<engine::trail>();
    ASSERT_NE(marks, nullptr);
    // Full throttle in a straight line leaves no marks, so the ones expected after the handbrake
    // come from the slide.
    EXPECT_FALSE(marks->emitting);
    t.driver->next = {0.3f, 1, 0, 1};
    t.step(20);
    EXPECT_TRUE(marks->emitting);
    EXPECT_TRUE(t.car->find_child("wheel_rl")->get<engine::particle_emitter>()->emitting);
}

TEST(Handling, StabilityAssistTamesTheHandbrakeSpin) {
    // Returns the degrees turned in the 2 s after the handbrake is let go. Each run has its own
    // track, so the assist is the one difference.
    auto spin = [](bool assist) {
        flat_track t;
        t.controller->set_stability_assist(assist);
        t.start_engine();
        // The result is not asserted, because a fatal assertion cannot be used in a function that
        // returns a value.
        t.reach(90);
        t.driver->next = {0.3f, 1, 0, 1};
        t.step(10);
        t.driver->next = {0.3f, 0, 0, 0};
        float turned = 0;
        float last = t.car->rotation();
        for (int i = 0; i < 100; ++i) {
            t.step();
            // Absolute changes are added up, so swinging back counts as more turning instead of
            // cancelling the first swing.
            turned += std::abs(t.car->rotation() - last);
            last = t.car->rotation();
        }
        return turned;
    };
    // With the assist the car must turn at least a fifth less than without it.
    EXPECT_LT(spin(true), spin(false) * 0.8f);
}

TEST(Handling, SteeringNarrowsFromMaximumAtLowSpeedToMinimumAtSpeed) {
    flat_track t;
    t.controller->set_steer_angles(10, 40);
    EXPECT_FLOAT_EQ(t.controller->steer_limit(), 40);
    t.start_engine();
    t.driver->next = {0, 1, 0, 0};
    // 20 steps are enough for the wheels to reach the full lock, which the controller then reports
    // exactly.
    t.step(20);
    EXPECT_FLOAT_EQ(t.controller->steer_angle(), 40);
    // reach replaces the steering input by plain throttle, so the car runs straight up to a speed
    // where the narrowest lock applies.
    ASSERT_TRUE(t.reach(130));
    EXPECT_FLOAT_EQ(t.controller->steer_limit(), 10);
    // With equal angles there is nothing to narrow, and the limit stays at 10 even at a
    // standstill.
    t.controller->set_steer_angles(10, 10);
    t.controller->set_speed(0);
    t.step();
    EXPECT_FLOAT_EQ(t.controller->steer_limit(), 10);
}

// The wheels' rate eases with the speed like the lock: the maximum up to 20 km/h, the minimum
// from 120 km/h on. One step of the key from straight, at a lock held at 40 degrees.
TEST(Handling, SteeringRateEasesFromMaximumAtLowSpeedToMinimumAtSpeed) {
    struct row {
        float kmh;
        float rate; // lock shares per second
    };
    constexpr float lock = 40;
    // 70 km/h lies halfway between 20 and 120, so its rate is halfway between 4 and 1. The rows at
    // 10 and 150 show that the rate stays flat outside that range.
    for (const row r : {row{10, 4}, row{20, 4}, row{70, 2.5f}, row{120, 1}, row{150, 1}}) {
        SCOPED_TRACE(r.kmh);
        flat_track t;
        // Equal angles keep the lock the same at each speed, so the angle after one step depends
        // on the rate alone.
        t.controller->set_steer_angles(lock, lock);
        t.controller->set_steer_rates(1, 4);
        t.start_engine();
        // Set once the engine runs, so the 30 steps of starting cannot change the speed under
        // test.
        t.controller->set_speed(r.kmh);
        t.driver->next = {0, 1, 0, 0};
        t.step();
        EXPECT_NEAR(t.controller->steer_rate(), r.rate, 0.05f);
        // At 70 km/h one step of 0.02 s turns the wheels by 2.5 * 40 * 0.02 = 2 degrees, and at 10
        // km/h by 3.2.
        EXPECT_NEAR(t.controller->steer_angle(), r.rate * lock * step_seconds, 0.05f);
    }
}

TEST(Engine, StartingIgnoresASecondToggleUntilItRuns) {
    flat_track t;
    t.driver->next = {1, 0, 0, 0};
    t.step(20);
    EXPECT_LT(t.controller->speed(), 0.01f) << "no engine, no drive";
    t.controller->toggle_engine();
    EXPECT_TRUE(t.controller->engine_starting());
    t.step(10);
    t.controller->toggle_engine(); // ignored: still starting
    EXPECT_TRUE(t.controller->engine_starting());
    EXPECT_FALSE(t.controller->engine_running());
    // Together with the 10 steps above this makes 24, one short of the 25 that starting takes. Had
    // the second toggle restarted the count, the engine would not run one step later.
    t.step(14);
    EXPECT_FALSE(t.controller->engine_running()) << "0.48 s in";
    t.step(1);
    EXPECT_TRUE(t.controller->engine_running()) << "0.5 s of scaled time";
    t.step(50);
    EXPECT_GT(t.controller->speed(), 5);
    // Once the engine runs, the same call stops it, at once and with no starting phase.
    t.controller->toggle_engine();
    EXPECT_FALSE(t.controller->engine_running());
    EXPECT_FALSE(t.controller->engine_starting());
}

TEST(Engine, StartingWaitsForScaledTime) {
    flat_track t;
    t.controller->toggle_engine();
    t.w.set_time_scale(0);
    // 100 frames would be 2 s, four times what starting takes, but none of it counts at a time
    // scale of 0.
    t.step(100);
    EXPECT_TRUE(t.controller->engine_starting());
    t.w.set_time_scale(1);
    t.step(25);
    EXPECT_TRUE(t.controller->engine_running());
}

TEST(Handling, KinematicAndFrozenBodiesHoldTheCarStill) {
    flat_track t;
    t.start_engine();
    auto& body = *t.car->get<engine::rigid_body>();
    // Throttle and steering stay on to the end of the test, so the body's state alone decides
    // whether the car moves.
    t.driver->next = {1, 1, 0, 0};
    body.set_constraints(engine::constraints::freeze_all);
    t.step(50);
    // Compared exactly: a held car must not creep even by a rounding error.
    EXPECT_EQ(t.car->position().xy(), (engine::vec2{0, 0}));
    EXPECT_EQ(t.car->rotation(), 0);
    body.set_constraints(engine::constraints::none);
    body.set_kinematic(true);
    t.step(50);
    EXPECT_EQ(t.car->position().xy(), (engine::vec2{0, 0}));
    EXPECT_EQ(t.controller->speed(), 0);
    body.set_kinematic(false);
    t.step(50);
    EXPECT_GT(t.controller->speed(), 5);
}

TEST(Handling, SameInputsGiveTheSamePath) {
    auto run = [] {
        flat_track t;
        t.start_engine();
        std::vector<float> trace;
        for (int i = 0; i < 600; ++i) {
            // The phase runs from 0 to just under 1 every 150 steps, or 3 s. The first half steers
            // one way and the second half the other, with the handbrake on in the last tenth, so
            // the path mixes grip with slides.
            const float phase = static_cast<float>(i % 150) / 150.0f;
            t.driver->next = {1, phase < 0.5f ? 0.7f : -0.4f, 0, phase > 0.9f ? 1.0f : 0.0f};
            t.step();
            trace.push_back(t.car->position().x);
            trace.push_back(t.car->position().y);
            trace.push_back(t.car->rotation());
        }
        return trace;
    };
    // Exact equality again: a tolerance would hide small differences that grow over a longer
    // drive.
    EXPECT_EQ(run(), run());
}

TEST(Reports, OnlyThePlayersCarReportsDriftAndGripSteps) {
    flat_track t;
    // flat_track marks its car as the player's, so this has to be undone first.
    t.controller->set_player(false);
    t.start_engine();
    t.reach(80);
    t.driver->next = {0.3f, 1, 0, 1};
    t.step(30);
    // Neither count can be negative, so a sum of zero means that both are zero.
    EXPECT_EQ(t.listener.drift_steps + t.listener.grip_steps, 0);
}

TEST(Reports, WallHitAtSpeedReportsItsRelativeSpeedOnEveryCar) {
    flat_track t;
    t.controller->set_player(false);
    auto& wall = t.w.create("wall");
    // The wall lies across the car's path 60 m ahead, far enough for it to pass 15 m/s.
    wall.add<engine::chain_collider>(std::vector<engine::vec2>{{-20, 60}, {20, 60}}, false);
    t.start_engine();
    t.driver->next = {1, 0, 0, 0};
    float speed_before = 0;
    for (int i = 0; i < 500 && t.listener.hits.empty(); ++i) {
        // Noted before the step, because the step with the impact already slows the car.
        speed_before = t.controller->speed() / 3.6f;
        t.step();
    }
    // Fatal, since the lines below read the first entry.
    ASSERT_EQ(t.listener.hits.size(), 1u);
    EXPECT_GE(t.listener.hits[0].contact_count, 1);
    EXPECT_NEAR(t.listener.hits[0].relative_speed, speed_before, 1.5f);
    EXPECT_GT(speed_before, 15);
    EXPECT_EQ(t.listener.hits[0].other.get(), &wall);
}

TEST(Reports, GentleTouchBelowTheMinimumCollisionForceIsNoCrash) {
    flat_track t;
    auto& wall = t.w.create("wall");
    wall.add<engine::chain_collider>(std::vector<engine::vec2>{{-20, 4}, {20, 4}}, false);
    t.controller->set_min_collision_force(5);
    // The car rolls at 3 m/s with its engine off, below the minimum of 5 set above.
    t.car->get<engine::rigid_body>()->set_velocity({0, 3});
    t.step(60);
    EXPECT_TRUE(t.listener.hits.empty());
    // 60 steps at 3 m/s cover at most 3.6 m and the wall is 4 m from the car's centre, so it is
    // the nose that touches.
    EXPECT_GT(t.car->position().y, 1.4f) << "it did reach the wall";
}

// Counts contacts on the car itself, apart from the controller's reports, so that a missing crash
// report cannot be mistaken for a missed wall.
struct touch_log : engine::component {
    int touches = 0;
    void on_collision_enter(const engine::collision&) override { ++touches; }
};

// Sliding along a wall is part of a drift; only a knock into it ends one as a crash.
TEST(Reports, OnlyTheApproachAlongTheWallsNormalMakesACrash) {
    struct hit_case {
        float kmh;
        float degrees_to_the_wall;
        bool crash;
    };
    const hit_case cases[] = {
        {100, 5, false}, // a graze: 2.4 m/s towards the wall
        {100, 10, true}, // 4.8 m/s
        {20, 90, true},  // head-on at 5.6 m/s
        {8, 90, false},  // a nudge at 2.2 m/s
    };
    for (const hit_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kmh << " km/h at " << c.degrees_to_the_wall);
        // A negative rotation turns the nose towards +x, where the wall stands 3 m away, running
        // along y.
        flat_track t(vehicle_test::test_car(), {}, -c.degrees_to_the_wall);
        auto& wall = t.w.create("wall");
        wall.add<engine::chain_collider>(std::vector<engine::vec2>{{3, -50}, {3, 200}}, false);
        auto& touched = t.car->add<touch_log>();
        const float a = c.degrees_to_the_wall * engine::degrees_to_radians;
        // The velocity points where the car does: 0 degrees would run along the wall and 90
        // straight into it. The part towards the wall is the speed times the sine, so 100 km/h at
        // 10 degrees gives 27.8 * 0.174 = 4.8 m/s.
        t.car->get<engine::rigid_body>()->set_velocity(engine::vec2{std::sin(a), std::cos(a)} *
                                                       (c.kmh / 3.6f));
        t.step(150);
        EXPECT_GE(touched.touches, 1) << "it did reach the wall";
        EXPECT_EQ(!t.listener.hits.empty(), c.crash); // a knock may swing the tail in after it
    }
}

// A knock into the wall thuds by how fast the car closed in on it; a scrape stays quiet.
TEST(Reports, WallHitThudsByItsApproachSpeed) {
    struct hit_case {
        float kmh;
        float degrees_to_the_wall;
        float loudest; // the thud's volume
    };
    // The volume is a tenth of the approach speed in m/s. The last row closes in at 11.1 * 0.035 =
    // 0.4 m/s, which has to stay silent.
    const hit_case cases[] = {{20, 90, 5.6f / 10}, {100, 10, 4.8f / 10}, {40, 2, 0}};
    for (const hit_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kmh << " km/h at " << c.degrees_to_the_wall);
        flat_track t(vehicle_test::test_car(), {}, -c.degrees_to_the_wall);
        // Switched on before the car moves, so the first contact is recorded too.
        t.w.audio().set_recording(true);
        auto& wall = t.w.create("wall");
        // 400 steps at 27.8 m/s could cover 222 m, so this wall runs on to 400.
        wall.add<engine::chain_collider>(std::vector<engine::vec2>{{3, -50}, {3, 400}}, false);
        const float a = c.degrees_to_the_wall * engine::degrees_to_radians;
        t.car->get<engine::rigid_body>()->set_velocity(engine::vec2{std::sin(a), std::cos(a)} *
                                                       (c.kmh / 3.6f));
        t.step(400);
        // Starts at zero, so a run without a single sound passes as the silent case.
        float loudest = 0;
        for (const engine::one_shot_record& shot : t.w.audio().one_shots()) {
            EXPECT_EQ(shot.clip, "crash");
            loudest = std::max(loudest, shot.volume);
        }
        EXPECT_NEAR(loudest, c.loudest, 0.06f);
    }
}

TEST(Reports, BrakeSoundFollowsTheBrakeUnlessTheListenerMutesIt) {
    flat_track t;
    t.start_engine();
    t.reach(60);
    engine::audio_source* brake = nullptr;
    for (auto* s : t.car->get_all<engine::audio_source>()) {
        // The car has several audio sources, and the clip's name is what tells them apart.
        if (s->clip->name == "brake") {
            brake = s;
        }
    }
    ASSERT_NE(brake, nullptr);
    t.driver->next = {0, 0, 0.8f, 0};
    t.step(3);
    EXPECT_TRUE(brake->is_playing());
    EXPECT_NEAR(brake->volume, 0.8f, 0.02f);
    t.listener.mute_brakes = true;
    t.step();
    // The brake is still pressed at 0.8, so the silence comes from the listener alone.
    EXPECT_EQ(brake->volume, 0);
}

// The car's engine, skid and brake sources by their clip names.
struct car_sounds {
    // A name before :: is looked up as a namespace or type only, so engine::audio_source still
    // works beside a member called engine.
    engine::audio_source* engine = nullptr;
    engine::audio_source* skid = nullptr;
    engine::audio_source* brake = nullptr;

    explicit car_sounds(engine::game_object& car) {
        for (auto* s : car.get_all<engine::audio_source>()) {
            // Each pair joins a clip name to the address of the member it fills, so a matching
            // source is stored straight into the right one.
            for (auto [name, slot] : {std::pair{"engine", &engine}, std::pair{"skid", &skid},
                                      std::pair{"brake", &brake}}) {
                if (s->clip->name == name) {
                    *slot = s;
                }
            }
        }
        // A fatal assertion cannot be used in a constructor. If a source is missing the test goes
        // on, and any_playing must not be called, as it follows all three pointers.
        EXPECT_TRUE(engine != nullptr && skid != nullptr && brake != nullptr);
    }
    bool any_playing() const {
        return engine->is_playing() || skid->is_playing() || brake->is_playing();
    }
};

// A handbrake slide with the brake pressed, until the rear slides enough to screech.
void slide_with_every_sound(flat_track& t) {
    t.start_engine();
    // A failure here leaves this helper but not the test that called it, which is why the callers
    // assert the sounds again.
    ASSERT_TRUE(t.reach(60));
    t.driver->next = {0, 1, 0.8f, 1};
    // Ends as soon as the controller reports a drift, or after 30 steps if it never does; it does
    // not fail by itself.
    for (int i = 0; i < 30 && !t.controller->drifting(); ++i) {
        t.step();
    }
    t.step();
}

TEST(Reports, EveryCarSoundFallsSilentWhileTimeStandsStillAndResumesAfter) {
    // A pause stops time, so no physics step comes; the car must fall silent all the same.
    flat_track t;
    slide_with_every_sound(t);
    const car_sounds sounds(*t.car);
    ASSERT_TRUE(sounds.engine->is_playing());
    ASSERT_TRUE(sounds.skid->is_playing());
    ASSERT_TRUE(sounds.brake->is_playing());
    t.w.set_time_scale(0.0f);
    t.step();
    EXPECT_FALSE(sounds.any_playing());
    t.step(30);
    EXPECT_FALSE(sounds.any_playing()) << "and stays so while time stands still";
    t.w.set_time_scale(1.0f);
    t.step();
    // Just the engine is checked on resuming, since the skid depends on the slide still going on.
    EXPECT_TRUE(sounds.engine->is_playing());
    EXPECT_GT(sounds.engine->volume, 0);
}

TEST(Reports, EveryCarSoundFollowsTheListenersMute) {
    flat_track t;
    slide_with_every_sound(t);
    const car_sounds sounds(*t.car);
    ASSERT_TRUE(sounds.any_playing());
    t.listener.mute_all = true;
    // Looks after every step, so a sound that starts again for a moment under the mute is caught.
    for (int i = 0; i < 20; ++i) {
        t.step();
        EXPECT_FALSE(sounds.any_playing()) << "step " << i;
    }
    t.listener.mute_all = false;
    t.step();
    EXPECT_TRUE(sounds.engine->is_playing());
    EXPECT_GT(sounds.engine->volume, 0);
}

TEST(Routines, RestPositionPutsTheCarBackAtRest) {
    flat_track t;
    t.start_engine();
    t.reach(80);
    t.controller->request_routine("rest_position"); // no rest point: nothing happens
    t.step();
    EXPECT_GT(t.controller->speed(), 70);
    t.controller->set_rest_point([](const vehicle::vehicle_controller&) {
        return vehicle::rest_pose{{10, -5}, 90};
    });
    // One letter more than the real name, with a rest point now set, so the name alone can be the
    // reason nothing happens.
    t.controller->request_routine("rest_positions");
    t.step();
    EXPECT_GT(t.controller->speed(), 70) << "unknown routine names are ignored";
    t.controller->request_routine("rest_position");
    // Checked without a step in between: the request moves the car before it returns.
    EXPECT_EQ(t.car->position().xy(), (engine::vec2{10, -5}));
    EXPECT_EQ(t.car->rotation(), 90);
    // reach left the throttle open, yet the car must stay put for these 5 steps. In the 20 after
    // them the same input moves it again.
    t.step(5);
    EXPECT_LT(t.controller->speed(), 0.1f);
    EXPECT_LT((t.car->position().xy() - engine::vec2{10, -5}).length(), 0.01f);
    t.step(20);
    EXPECT_GT(t.controller->speed(), 1) << "the driver takes over again";
}

} // namespace
