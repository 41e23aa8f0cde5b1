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

// Level0 completed by the autopilot, as its best run was kept.
const velmaro::replay& level0_best_run() {
    static const velmaro::replay run = [] {
        const content::scratch_data_dir dir("ghost-bench");
        std::optional<velmaro::replay> kept;
        {
            engine::world w({.data_dir = dir.path(), .seed = 1, .echo_log = false});
            content::register_game(w);
            w.load_scene_now("Level0");
            const auto best = velmaro::best_replay_path(dir.path(), "Level0");
            engine::frame_input in;
            in.autopilot = true;
            for (int i = 0; i < level_frame_limit && !std::filesystem::exists(best); ++i) {
                engine::frame_input frame = in;
                if (i == tap_frame) {
                    frame.named_presses.push_back("Tap_ToContinue");
                }
                w.run_frame(frame);
            }
            kept = velmaro::read_replay_file(best);
        }
        return *kept;
    }();
    return run;
}

void count_run_frames(benchmark::State& state, const velmaro::replay& run) {
    state.counters["frames_per_s"] = benchmark::Counter(
        static_cast<double>(run.frames), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["frames"] = static_cast<double>(run.frames);
}

// What a level with a best run spends before it is built: the run driven again in-process,
// the running game's statics set aside, and its poses kept.
void ghost_path_of_level0(benchmark::State& state) {
    const velmaro::replay& run = level0_best_run();
    engine::log log;
    log.set_echo(false);
    for (auto _ : state) {
        std::optional<content::ghost_path> path =
            content::resimulate_ghost_path(run, log, content::register_game);
        if (!path) {
            state.SkipWithError("the best run gave no ghost");
            return;
        }
        benchmark::DoNotOptimize(path->poses.data());
    }
    count_run_frames(state, run);
}

// A best run as long as the ghost drives again: the car slid round Level0 in circles, at the
// wheel, for all of the bound's frames.
const velmaro::replay& bound_long_run() {
    static const velmaro::replay run = [] {
        const content::scratch_data_dir dir("ghost-bound-bench");
        engine::world w({.data_dir = dir.path(), .seed = 1, .echo_log = false});
        content::register_game(w);
        w.load_scene_now("Level0");
        constexpr int cycle = 180;
        for (std::uint32_t i = 0; i < content::most_ghost_frames; ++i) {
            engine::frame_input in;
            const auto phase = static_cast<int>(i % cycle);
            in.axes = {.throttle = 1,
                       .steer = phase < cycle / 2 ? 0.8f : 0.0f,
                       .brake = 0,
                       .handbrake = phase < cycle / 9 ? 1.0f : 0.0f};
            if (i == tap_frame) {
                in.named_presses.push_back("Tap_ToContinue");
            }
            w.run_frame(in);
        }
        return velmaro::replay_recorder::of(w)->run();
    }();
    return run;
}

// The longest a level's load waits for its ghost: the bound's frames driven again.
void ghost_path_at_its_bound(benchmark::State& state) {
    const velmaro::replay& run = bound_long_run();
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

BENCHMARK(ghost_path_of_level0)->Unit(benchmark::kMillisecond);
BENCHMARK(resimulation_of_level0)->Unit(benchmark::kMillisecond);
BENCHMARK(ghost_path_at_its_bound)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
