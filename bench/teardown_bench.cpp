#include "bench/busy_component.hpp"
#include "bench/table.hpp"
#include "engine/world.hpp"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

// Building and tearing down a scene of N objects: each object has a per-frame step and a
// routine, half of them are destroyed one by one in a frame, then the scene goes. The cost per
// object must not grow with N.
namespace {

constexpr std::array<int, 3> object_counts{10'000, 100'000, 1'000'000};
constexpr int samples = 5;
constexpr double nanoseconds_per_second = 1e9;

// CPU time: on a shared machine it holds still where the wall clock wanders.
double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / nanoseconds_per_second;
}

// Nanoseconds per object for one build, two frames and the teardown.
double one_sample(int objects) {
    const auto data_dir = std::filesystem::temp_directory_path() / "velmaro_teardown_bench";
    const double begin = cpu_seconds();
    {
        engine::world w({.data_dir = data_dir, .echo_log = false});
        std::vector<engine::game_object*> built;
        built.reserve(static_cast<std::size_t>(objects));
        w.scenes().add("Many", [&](engine::world& in) {
            for (int i = 0; i < objects; ++i) {
                engine::game_object& o = in.create("car" + std::to_string(i));
                o.add<bench::busy>();
                built.push_back(&o);
            }
        });
        w.scenes().add("Empty", [](engine::world&) {});
        w.load_scene_now("Many");
        w.run_frame();
        for (std::size_t i = 0; i < built.size(); i += 2) {
            built[i]->destroy();
        }
        w.run_frame();
        w.load_scene_now("Empty");
    }
    return (cpu_seconds() - begin) * nanoseconds_per_second / objects;
}

} // namespace

int main() {
    std::vector<bench::spread> per_object;
    for (const int objects : object_counts) {
        std::vector<double> taken;
        for (int s = 0; s < samples; ++s) {
            taken.push_back(one_sample(objects));
        }
        per_object.push_back(bench::spread_of(taken));
        std::cout << "build_teardown/" << objects
                  << "  per object (min / median / max): " << bench::figure(per_object.back())
                  << " ns" << std::endl;
    }
    for (std::size_t i = 1; i < object_counts.size(); ++i) {
        bench::print_row(
            {"Build + tear down per object, " + std::to_string(object_counts[i]) + " objects",
             per_object[i], "the same at " + std::to_string(object_counts[0]), per_object[0], "ns",
             "<= 1.5x", false});
    }
    return 0;
}
