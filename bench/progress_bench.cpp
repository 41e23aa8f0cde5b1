#include "engine/world.hpp"
#include "game/progress/data_utility.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

// What every change in the garage or a level result costs: the save written to the real file
// system (temporary file, flush, rename) and read back.
void save_then_load(benchmark::State& state) {
    const auto data_dir = std::filesystem::temp_directory_path() / "velmaro_progress_bench";
    std::filesystem::remove_all(data_dir);
    engine::world w({data_dir, true, 0, false});
    auto& store = w.create("Data_Utility").add<velmaro::Data_Utility>();
    for (auto _ : state) {
        ++velmaro::Data_Utility::Total_Cash;
        store.Save_Data();
        store.Load_Data();
    }
    benchmark::DoNotOptimize(velmaro::Data_Utility::Total_Cash);
}
BENCHMARK(save_then_load)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
