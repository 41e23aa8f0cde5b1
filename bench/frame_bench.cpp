#include "bench/busy_component.hpp"
#include "bench/frame_timing.hpp"
#include "bench/table.hpp"
#include "engine/world.hpp"

#include <array>
#include <benchmark/benchmark.h>
#include <coroutine>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frames run before measuring, so every start has run and the engine's lists have grown to
// their steady size.
constexpr int warm_up_frames = 3;
// The table's rows: a scene's worth and ten times more, where the lists outgrow the caches.
constexpr std::array<std::int64_t, 2> table_objects{10'000, 100'000};

void count_per_object(benchmark::State& state, std::int64_t objects) {
    // Time per object per frame; benchmark prints it in seconds with an SI prefix (25ns).
    state.counters["per_object_frame"] = benchmark::Counter(
        static_cast<double>(objects),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void one_frame(benchmark::State& state) {
    const auto objects = state.range(0);
    const auto data_dir = std::filesystem::temp_directory_path() / "velmaro_frame_bench";
    engine::world w({.data_dir = data_dir, .echo_log = false});
    for (std::int64_t i = 0; i < objects; ++i) {
        w.create("car" + std::to_string(i)).add<bench::busy>();
    }
    if (bench::time_frames(state, warm_up_frames, [&w] { w.run_frame(); })) {
        count_per_object(state, objects);
    }
}

BENCHMARK(one_frame)
    ->Arg(1000)
    ->Arg(table_objects[0])
    ->Arg(table_objects[1])
    ->Unit(benchmark::kMicrosecond);

// The reference for the engine's frame: the least any engine does for such an object, one
// virtual call and one coroutine resume, objects apart on the heap as components are.
struct bare_routine {
    struct promise_type {
        bare_routine get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> coro;
};

class bare_object {
public:
    virtual ~bare_object() { routine_.coro.destroy(); }
    virtual void update(float dt) = 0;
    void resume() { routine_.coro.resume(); }

protected:
    void set_routine(bare_routine r) { routine_ = r; }

private:
    bare_routine routine_;
};

class bare_busy final : public bare_object {
public:
    bare_busy() { set_routine(spin()); }
    void update(float dt) override { travelled_ += dt; }

private:
    bare_routine spin() {
        for (;;) {
            ++ticks_;
            co_await std::suspend_always{};
        }
    }

    float travelled_ = 0;
    int ticks_ = 0;
};

void bare_frame(benchmark::State& state) {
    const auto objects = state.range(0);
    std::vector<std::unique_ptr<bare_object>> all;
    for (std::int64_t i = 0; i < objects; ++i) {
        all.push_back(std::make_unique<bare_busy>());
    }
    for (auto _ : state) {
        for (const auto& o : all) {
            o->update(engine::default_frame_seconds);
            o->resume();
        }
    }
    count_per_object(state, objects);
}

BENCHMARK(bare_frame)->Arg(table_objects[0])->Arg(table_objects[1])->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::keeping_reporter reporter;
    if (!bench::run_benchmarks(argc, argv, reporter)) {
        return 1;
    }
    try {
        for (const std::int64_t objects : table_objects) {
            const std::string arg = "/" + std::to_string(objects);
            const auto count = static_cast<double>(objects);
            bench::print_row({"Engine frame per component, " + std::to_string(objects) + " objects",
                              reporter.nanoseconds("one_frame" + arg) / count,
                              "one virtual call + one coroutine resume per object",
                              reporter.nanoseconds("bare_frame" + arg) / count, "ns", "<= 2x",
                              false});
        }
    } catch (const std::exception& e) {
        // A filter that left out the table's benchmarks: there is no row to print.
        std::cerr << "frame_bench: " << e.what() << "\n";
    }
    return 0;
}
