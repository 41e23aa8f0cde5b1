/*
 * Drives AI cars for two laps on shipped tracks in a headless world and checks laps, stalls and
 * crashes against limits, and for the autopilot its share of drifting too. Each case builds its
 * own world from a level number, places one car at a start object of the track, toggles its engine
 * and hands both to a shared lap-driving helper. The driver type is a template argument, so the
 * same setup serves the autopilot and the opponent. The race line is built once per world from the
 * track's centre samples and passed to the driver.
 */
#include "content/loading/car_catalog.hpp"
#include "content/tracks/track.hpp"
#include "content/tracks/track_world.hpp"
#include "support/scratch_dir.hpp"
#include "vehicle/autopilot.hpp"
#include "vehicle/loop_race.hpp"
#include "vehicle/opponent_driver.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr int two_lap_steps = 20000; // six and a half minutes of driving

// A shipped track's world with cars the AI drives along its centre line.
struct track_race {
    // Declared first, so it outlives the other members on destruction; the start objects used
    // below belong to this world.
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    content::track t;
    content::track_objects objects;
    std::shared_ptr<const vehicle::race_line> line;

    // The track is loaded before the body runs, and physics is installed before the track's
    // objects are built.
    explicit track_race(int level) : t(content::load_track(content::track_scene_name(level))) {
        engine::install_box2d_physics(w);
        objects = content::build_track_world(w, t);
        std::vector<engine::vec2> centre;
        for (const auto& s : t.geometry.line.samples()) {
            centre.push_back(content::to_engine(s.point));
        }
        line = std::make_shared<const vehicle::race_line>(centre, static_cast<float>(t.data.width));
    }
    // One frame lasts exactly one fixed step, so counted steps convert directly into driving time.
    void step() { w.run_frame(engine::fixed_step_seconds); }

    template <class Driver>
    vehicle::vehicle_controller& add_car(const engine::game_object& start, int car) {
        // The index picks the car from the catalogue: 0 for the autopilot's runs, 3 for the
        // opponent's.
        const auto spec = content::load_cars(content::cars_file()).at(car);
        auto& obj =
            w.instantiate(vehicle::car_prefab(
                              spec, [this](engine::game_object& root) { root.add<Driver>(line); }),
                          start.position(), start.rotation());
        return *obj.template get<vehicle::vehicle_controller>();
    }
};

template <class Driver>
vehicle_test::drive_result drive(track_race& race, vehicle::vehicle_controller& car) {
    return vehicle_test::drive_laps<Driver>(race, car, 2, two_lap_steps);
}

class EveryTrack : public ::testing::TestWithParam<int> {};

// The range's end is exclusive, so levels run from 0 to track_count - 1.
INSTANTIATE_TEST_SUITE_P(Levels, EveryTrack, ::testing::Range(0, content::track_count),
                         [](const auto& test_case) {
                             return content::track_scene_name(test_case.param);
                         });

// The slowest car on the base steering of 10 degrees drifts two laps of every track.
TEST_P(EveryTrack, AutopilotDrivesTwoLapsDrifting) {
    track_race race(GetParam());
    auto& car = race.add_car<vehicle::autopilot>(*race.objects.player_start, 0);
    car.set_player(true);
    car.set_steer_angles(10, 10);
    car.toggle_engine();
    const auto r = drive<vehicle::autopilot>(race, car);
    EXPECT_GE(r.laps, 2.0f);
    EXPECT_LT(r.longest_stall, 3.0f);
    // With 10000 steps driven, more than 2000 must be drifting.
    EXPECT_GT(static_cast<float>(r.drift_steps) / static_cast<float>(r.steps), 0.2f);
    EXPECT_LE(r.crashes, 6);
    // Recorded even when an expectation above fails, since EXPECT checks don't end the test.
    RecordProperty("drift_share",
                   std::to_string(static_cast<float>(r.drift_steps) / static_cast<float>(r.steps)));
    RecordProperty("crashes", r.crashes);
    RecordProperty("seconds", std::to_string(static_cast<float>(r.steps) * 0.02f));
}

// The levels whose data has an opponent: only those get the opponent's case.
std::vector<int> levels_with_an_opponent() {
    // Runs while the cases are being registered, before any test body, and loads every track to do
    // so.
    std::vector<int> levels;
    for (int level = 0; level < content::track_count; ++level) {
        if (content::load_track(content::track_scene_name(level)).data.opponent) {
            levels.push_back(level);
        }
    }
    return levels;
}

class TrackWithOpponent : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Levels, TrackWithOpponent, ::testing::ValuesIn(levels_with_an_opponent()),
                         [](const auto& test_case) {
                             return content::track_scene_name(test_case.param);
                         });

TEST_P(TrackWithOpponent, OpponentRacesTwoLaps) {
    track_race race(GetParam());
    // Must stop the test here, because the next line dereferences the start.
    ASSERT_NE(race.objects.opponent_start, nullptr);
    auto& car = race.add_car<vehicle::opponent_driver>(*race.objects.opponent_start, 3);
    car.toggle_engine();
    const auto r = drive<vehicle::opponent_driver>(race, car);
    EXPECT_GE(r.laps, 2.0f);
    EXPECT_LT(r.longest_stall, 3.0f);
    EXPECT_LE(r.crashes, 2);
}

} // namespace
