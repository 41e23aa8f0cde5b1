#include "bench/frame_timing.hpp"
#include "bench/table.hpp"
#include "engine/world.hpp"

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
constexpr std::int64_t table_objects = 10000;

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
        w.create("car" + std::to_string(i)).add<busy>();
    }
    if (bench::time_frames(state, warm_up_frames, [&w] { w.run_frame(); })) {
        count_per_object(state, objects);
    }
}

BENCHMARK(one_frame)->Arg(1000)->Arg(table_objects)->Unit(benchmark::kMicrosecond);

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

BENCHMARK(bare_frame)->Arg(table_objects)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::keeping_reporter reporter;
    if (!bench::run_benchmarks(argc, argv, reporter)) {
        return 1;
    }
    try {
        constexpr auto objects = static_cast<double>(table_objects);
        bench::print_row({"Engine frame per component, 10,000 objects",
                          reporter.nanoseconds("one_frame") / objects,
                          "one virtual call + one coroutine resume per object",
                          reporter.nanoseconds("bare_frame") / objects, "ns", "<= 2x", false});
    } catch (const std::exception& e) {
        std::cerr << "frame_bench: " << e.what() << "\n";
    }
    return 0;
}
