#include "content/game_registry.hpp"
#include "content/ghost/ghost_path.hpp"
#include "content/ghost/replay_world.hpp"
#include "content/ghost/scratch_data_dir.hpp"
#include "engine/world.hpp"
#include "game/replay/replay_files.hpp"
#include "game/replay/replay_recorder.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

// Long enough for the autopilot to complete Level0 (about 3100 frames).
constexpr int level_frame_limit = 60 * 60 * 4;
constexpr int tap_frame = 150;

// Level0 in a world of its own, driven frame by frame with input_at(frame) until
// over(world, data directory, frame), its objective dialogue tapped away: the run that
// kept(world, data directory) takes from it.
template <class Input, class Over, class Kept>
velmaro::replay drive_level0(const char* dir_name, Input input_at, Over over, Kept kept) {
    const content::scratch_data_dir dir(dir_name);
    engine::world w({.data_dir = dir.path(), .seed = 1, .echo_log = false});
    content::register_game(w);
    w.load_scene_now("Level0");
    for (std::uint32_t i = 0; !over(w, dir.path(), i); ++i) {
        engine::frame_input in = input_at(i);
        if (i == tap_frame) {
            in.named_presses.push_back("Tap_ToContinue");
        }
        w.run_frame(in);
    }
    return kept(w, dir.path());
}

// Level0 completed by the autopilot, as its best run was kept.
const velmaro::replay& level0_best_run() {
    static const velmaro::replay run = drive_level0(
        "ghost-bench",
        [](std::uint32_t) {
            engine::frame_input in;
            in.autopilot = true;
            return in;
        },
        [](engine::world&, const std::filesystem::path& dir, std::uint32_t frame) {
            return frame >= level_frame_limit ||
                   std::filesystem::exists(velmaro::best_replay_path(dir, "Level0"));
        },
        [](engine::world&, const std::filesystem::path& dir) {
            return velmaro::read_replay_file(velmaro::best_replay_path(dir, "Level0"));
        });
    return run;
}

// A best run as long as the ghost drives again: the car slid round Level0 in circles, at the
// wheel, for all of the bound's frames.
const velmaro::replay& bound_long_run() {
    static const velmaro::replay run = drive_level0(
        "ghost-bound-bench",
        [](std::uint32_t frame) {
            constexpr int cycle = 180;
            const auto phase = static_cast<int>(frame % cycle);
            engine::frame_input in;
            in.axes = {.throttle = 1,
                       .steer = phase < cycle / 2 ? 0.8f : 0.0f,
                       .brake = 0,
                       .handbrake = phase < cycle / 9 ? 1.0f : 0.0f};
            return in;
        },
        [](engine::world&, const std::filesystem::path&, std::uint32_t frame) {
            return frame >= content::most_ghost_frames;
        },
        [](engine::world& w, const std::filesystem::path&) {
            return velmaro::replay_recorder::of(w)->run();
        });
    return run;
}

void count_run_frames(benchmark::State& state, const velmaro::replay& run) {
    state.counters["frames_per_s"] = benchmark::Counter(
        static_cast<double>(run.frames), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["frames"] = static_cast<double>(run.frames);
}

// What a level with a best run spends before it is built: the run driven again in-process,
// the running game's statics set aside, and its poses kept. Of Level0's best run, and of one as
// long as the bound (the longest a level's load waits for its ghost).
void ghost_path(benchmark::State& state, const velmaro::replay& (*run_of)()) {
    const velmaro::replay& run = run_of();
    engine::log log;
    log.set_echo(false);
    for (auto _ : state) {
        std::optional<content::ghost_path> path =
            content::resimulate_ghost_path(run, log, content::register_game);
        if (!path) {
            state.SkipWithError("the run gave no ghost");
            return;
        }
        benchmark::DoNotOptimize(path->poses.data());
    }
    count_run_frames(state, run);
}

// The re-simulation alone, as `velmaro --headless --replay` drives it: the frames of the run
// in a world built beforehand.
void resimulation_of_level0(benchmark::State& state) {
    const velmaro::replay& run = level0_best_run();
    const content::scratch_data_dir dir("resim-bench");
    for (auto _ : state) {
        state.PauseTiming();
        auto again =
            std::make_unique<content::replay_world>(run, dir.path(), content::register_game);
        if (!again->begin()) {
            state.SkipWithError("the level did not load");
            return;
        }
        state.ResumeTiming();
        again->step_to_end();
        state.PauseTiming();
        again.reset();
        state.ResumeTiming();
    }
    count_run_frames(state, run);
}

} // namespace

BENCHMARK_CAPTURE(ghost_path, level0_best_run, &level0_best_run)->Unit(benchmark::kMillisecond);
BENCHMARK(resimulation_of_level0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ghost_path, at_its_bound, &bound_long_run)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
