#include "bench/frame_timing.hpp"
#include "content/car_catalog.hpp"
#include "content/game_registry.hpp"
#include "content/track.hpp"
#include "content/track_world.hpp"
#include "engine/physics/box2d_physics.hpp"
#include "engine/world.hpp"
#include "tests/vehicle/test_loop.hpp"
#include "vehicle/autopilot.hpp"
#include "vehicle/car_prefab.hpp"
#include "vehicle/opponent_driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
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
    engine::world w({data_dir(), true, 0, false});
    engine::install_box2d_physics(w);
    const vehicle_test::test_loop loop;
    loop.build_walls(w);
    add_cars(w, {loop.centre(), loop.width, loop.start(0, -3), loop.start_rotation,
                 loop.start(0, 3), loop.start_rotation});
    measure(state, w);
}

// The same on a shipped track with its walls, 70 checkpoint zones and finish line.
void two_cars_on_level3(benchmark::State& state) {
    engine::world w({data_dir(), true, 0, false});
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

// The whole game's "Level3" scene, the autopilot driving the player's car against the
// opponent: level play, lap trackers, cameras, HUD and all. The drive is measured while both
// cars race, before the level ends and time slows down.
constexpr int level_start_frames = 300;
constexpr int level_measured_frames = 2400;

void whole_level3_scene(benchmark::State& state) {
    const auto dir = data_dir() / "level";
    std::filesystem::remove_all(dir);
    engine::world w({dir, true, 1, false});
    content::register_game(w);
    w.load_scene_now("Level3");
    engine::frame_input in;
    in.autopilot = true;
    for (int i = 0; i < level_start_frames; ++i) {
        if (i == level_start_frames / 2) {
            engine::frame_input tap = in;
            tap.named_presses.push_back("Tap_ToContinue");
            w.run_frame(tap);
            continue;
        }
        w.run_frame(in);
    }
    if (bench::time_frames(state, 0, [&w, &in] { w.run_frame(in); })) {
        count_frames_per_second(state);
    }
}

BENCHMARK(two_cars_on_the_test_loop)->Unit(benchmark::kMicrosecond);
BENCHMARK(two_cars_on_level3)->Unit(benchmark::kMicrosecond);
BENCHMARK(whole_level3_scene)
    ->Iterations(level_measured_frames)
    ->Repetitions(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
