#pragma once

#include "bench/alloc_counter.hpp"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace bench {

// Runs frame() warm_up_frames times untimed, then once per benchmark iteration, and reports
// the timed frames' heap allocations as "allocs_per_frame". Returns false, the benchmark
// skipped, when the allocation counter is not linked in.
template <class Frame> bool time_frames(benchmark::State& state, int warm_up_frames, Frame frame) {
    for (int i = 0; i < warm_up_frames; ++i) {
        frame();
    }
    const std::uint64_t before = allocation_count();
    if (before == 0) {
        state.SkipWithError("the allocation counter is not linked in");
        return false;
    }
    for (auto _ : state) {
        frame();
    }
    const std::uint64_t allocations = allocation_count() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    return true;
}

} // namespace bench
