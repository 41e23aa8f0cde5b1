#include "bench/bare_box2d_world.hpp"
#include "bench/frame_timing.hpp"
#include "bench/table.hpp"
#include "content/game_registry.hpp"
#include "content/loading/car_catalog.hpp"
#include "content/tracks/track.hpp"
#include "content/tracks/track_world.hpp"
#include "engine/physics/box2d_physics.hpp"
#include "engine/world.hpp"
#include "game/level_play/game_manager.hpp"
#include "testbed/test_loop.hpp"
#include "vehicle/autopilot.hpp"
#include "vehicle/car_prefab.hpp"
#include "vehicle/opponent_driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

namespace {

// Ten seconds of driving before measuring: every start has run, the cars are under way and
// Box2D's pools and the engine's lists have grown to their steady size.
constexpr int warm_up_frames = 600;
constexpr int player_car = 2;
constexpr int opponent_car = 3;

struct course {
    std::vector<engine::vec2> centre;
    float width;
    engine::vec2 player_at;
    float player_rotation;
    engine::vec2 opponent_at;
    float opponent_rotation;
};

void add_cars(engine::world& w, const course& c) {
    const auto cars = content::load_cars(content::cars_file());
    auto line = std::make_shared<const vehicle::race_line>(c.centre, c.width);
    auto& player = w.instantiate(
        vehicle::car_prefab(cars.at(player_car),
                            [&](engine::game_object& root) { root.add<vehicle::autopilot>(line); }),
        {c.player_at.x, c.player_at.y, 0}, c.player_rotation);
    auto& rival = w.instantiate(vehicle::car_prefab(cars.at(opponent_car),
                                                    [&](engine::game_object& root) {
                                                        root.add<vehicle::opponent_driver>(line);
                                                    }),
                                {c.opponent_at.x, c.opponent_at.y, 0}, c.opponent_rotation);
    auto* pc = player.get<vehicle::vehicle_controller>();
    pc->set_player(true);
    pc->set_steer_angles(10, 10);
    pc->toggle_engine();
    rival.get<vehicle::vehicle_controller>()->toggle_engine();
}

void count_frames_per_second(benchmark::State& state) {
    state.counters["frames_per_s"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void measure(benchmark::State& state, engine::world& w) {
    if (bench::time_frames(state, warm_up_frames, [&w] { w.run_frame(); })) {
        count_frames_per_second(state);
    }
}

std::filesystem::path data_dir() {
    return std::filesystem::temp_directory_path() / "velmaro_vehicle_bench";
}

// Two cars on the walled test loop: the autopilot drifting, the opponent racing.
void two_cars_on_the_test_loop(benchmark::State& state) {
    engine::world w({.data_dir = data_dir(), .echo_log = false});
    engine::install_box2d_physics(w);
    const vehicle_test::test_loop loop;
    loop.build_walls(w);
    add_cars(w, {loop.centre(), loop.width, loop.start(0, -3), loop.start_rotation,
                 loop.start(0, 3), loop.start_rotation});
    measure(state, w);
}

// The same on a shipped track with its walls, 70 checkpoint zones and finish line.
void two_cars_on_level3(benchmark::State& state) {
    engine::world w({.data_dir = data_dir(), .echo_log = false});
    engine::install_box2d_physics(w);
    const content::track t = content::load_track("Level3");
    const content::track_objects objects = content::build_track_world(w, t);
    std::vector<engine::vec2> centre;
    for (const auto& s : t.geometry.line.samples()) {
        centre.push_back(content::to_engine(s.point));
    }
    const auto* opp =
        objects.opponent_start != nullptr ? objects.opponent_start : objects.player_start;
    add_cars(w, {centre, static_cast<float>(t.data.width), objects.player_start->position().xy(),
                 objects.player_start->rotation(), opp->position().xy() + engine::vec2{0.1f, 0},
                 opp->rotation()});
    measure(state, w);
}

// The whole game's level scene, the autopilot driving the player's car against the opponent:
// level play, lap trackers, cameras, HUD and all, its objective dialogue tapped away. The drive
// is measured while both cars race, before the level ends and time slows down.
constexpr int level_start_frames = 300;
constexpr int level_measured_frames = 2400;

engine::frame_input autopilot_input() {
    engine::frame_input in;
    in.autopilot = true;
    return in;
}

// Set when a level's scene came up without its player's car (its data not found, say): the
// racing rows would time an empty world, so the bench fails instead.
bool level_missing = false;

// Loads the scene and drives its first frames; false, the benchmark skipped, when the level has
// no car to drive.
bool start_level(benchmark::State& state, engine::world& w, std::string_view scene) {
    content::register_game(w);
    w.load_scene_now(scene);
    const engine::frame_input in = autopilot_input();
    for (int i = 0; i < level_start_frames; ++i) {
        if (i == level_start_frames / 2) {
            engine::frame_input tap = in;
            tap.named_presses.push_back("Tap_ToContinue");
            w.run_frame(tap);
            continue;
        }
        w.run_frame(in);
    }
    const velmaro::Game_Manager* gm = velmaro::Game_Manager::instance.get();
    if (gm == nullptr || !gm->current_car) {
        level_missing = true;
        state.SkipWithError("the level did not load");
        return false;
    }
    return true;
}

// A fresh data directory for each level run, so each starts as a first start.
engine::world_config level_config() {
    const auto dir = data_dir() / "level";
    std::filesystem::remove_all(dir);
    return {.data_dir = dir, .seed = 1, .echo_log = false};
}

void measure_level(benchmark::State& state, std::string_view scene) {
    engine::world w(level_config());
    if (!start_level(state, w, scene)) {
        return;
    }
    const engine::frame_input in = autopilot_input();
    if (bench::time_frames(state, 0, [&w, &in] { w.run_frame(in); })) {
        count_frames_per_second(state);
    }
}

void whole_level3_scene(benchmark::State& state) {
    measure_level(state, "Level3");
}

void level1_racing_frame(benchmark::State& state) {
    measure_level(state, "Level1");
}

// What the reference world holds, for the table.
int reference_bodies = 0;
int reference_fixtures = 0;

// The reference for level1_racing_frame: Box2D alone, with Level1's bodies and fixtures,
// replaying the same frames' motion (the runs are deterministic, so they are the frames timed
// there).
void level1_bare_box2d(benchmark::State& state) {
    engine::world w(level_config());
    if (!start_level(state, w, "Level1")) {
        return;
    }
    bench::bare_box2d_world bare(w);
    const engine::frame_input in = autopilot_input();
    for (int i = 0; i < level_measured_frames; ++i) {
        w.run_frame(in);
        bare.record(w);
    }
    reference_bodies = bare.body_count();
    reference_fixtures = bare.fixture_count();
    std::size_t frame = 0;
    for (auto _ : state) {
        bare.replay(frame++ % bare.recorded_frames());
    }
}

// Heap allocations in Level1's racing frames: three races of a third of them each, from the
// objective's tap to before the finish, each in a fresh world.
constexpr int counted_racing_frames = 10000;
constexpr int counted_races = 3;
std::uint64_t racing_allocations = 0;

void level1_allocations(benchmark::State& state) {
    for (auto _ : state) {
        racing_allocations = 0;
        int left = counted_racing_frames;
        for (int race = 0; race < counted_races; ++race) {
            engine::world w(level_config());
            if (!start_level(state, w, "Level1")) {
                return;
            }
            const engine::frame_input in = autopilot_input();
            const int frames = left / (counted_races - race);
            const std::uint64_t before = bench::allocation_count();
            for (int i = 0; i < frames; ++i) {
                w.run_frame(in);
            }
            racing_allocations += bench::allocation_count() - before;
            left -= frames;
        }
    }
    state.counters["allocations"] = static_cast<double>(racing_allocations);
}

BENCHMARK(two_cars_on_the_test_loop)->Unit(benchmark::kMicrosecond);
BENCHMARK(two_cars_on_level3)->Unit(benchmark::kMicrosecond);
BENCHMARK(whole_level3_scene)
    ->Iterations(level_measured_frames)
    ->Repetitions(bench::default_repetitions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(level1_racing_frame)
    ->Iterations(level_measured_frames)
    ->Repetitions(bench::default_repetitions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(level1_bare_box2d)
    ->Iterations(level_measured_frames)
    ->Repetitions(bench::default_repetitions)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(level1_allocations)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr double nanoseconds_per_microsecond = 1000;

} // namespace

int main(int argc, char** argv) {
    bench::keeping_reporter reporter;
    if (!bench::run_benchmarks(argc, argv, reporter)) {
        return 1;
    }
    if (level_missing) {
        std::cerr << "vehicle_bench: a level did not load; its rows are not measured\n";
        return 1;
    }
    try {
        bench::print_row({"Level1 racing frame, player + opponent",
                          reporter.nanoseconds("level1_racing_frame") / nanoseconds_per_microsecond,
                          "bare Box2D world, the same " + std::to_string(reference_bodies) +
                              " bodies and " + std::to_string(reference_fixtures) +
                              " fixtures replaying the cars' motion",
                          reporter.nanoseconds("level1_bare_box2d") / nanoseconds_per_microsecond,
                          "us", "<= 1.3x the bare world", false});
        bench::print_plain_row(
            "Heap allocations per racing frame (Level1)",
            bench::figure(static_cast<double>(racing_allocations) / counted_racing_frames) + " (" +
                std::to_string(racing_allocations) + " in " +
                std::to_string(counted_racing_frames) + " frames)",
            "0");
    } catch (const std::exception& e) {
        // A filter that left out the level benchmarks: there is no row to print.
        std::cerr << "vehicle_bench: " << e.what() << "\n";
    }
    return 0;
}
