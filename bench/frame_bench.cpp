#include "bench/frame_timing.hpp"
#include "engine/world.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

// Frames run before measuring, so every start has run and the engine's lists have grown to
// their steady size.
constexpr int warm_up_frames = 3;

// A typical game component: a per-frame step and a routine that never ends.
class busy : public engine::component {
public:
    float travelled = 0;
    int ticks = 0;

    void start() override { start_routine("spin", spin()); }
    void update() override { travelled += world().delta_time(); }

private:
    engine::routine spin() {
        for (;;) {
            ++ticks;
            co_await engine::next_frame{};
        }
    }
};

void one_frame(benchmark::State& state) {
    const auto objects = state.range(0);
    const auto data_dir = std::filesystem::temp_directory_path() / "velmaro_frame_bench";
    engine::world w({data_dir, true, 0, false});
    for (std::int64_t i = 0; i < objects; ++i) {
        w.create("car" + std::to_string(i)).add<busy>();
    }
    if (!bench::time_frames(state, warm_up_frames, [&w] { w.run_frame(); })) {
        return;
    }
    // Time per object per frame; benchmark prints it in seconds with an SI prefix (25ns).
    state.counters["per_object_frame"] = benchmark::Counter(
        static_cast<double>(objects),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(one_frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
