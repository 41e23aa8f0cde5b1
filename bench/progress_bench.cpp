/*
 * Times saving and loading through the real file system, and the codec alone in memory, then sets
 * the in-memory figure beside the same round trip done by Mono. The benchmarks must run first,
 * because the table row looks up its number in the reporter by benchmark name. Mono runs as a
 * separate process that prints its time and leaves its stream in a file for comparison. Without a
 * Mono figure the row is printed as unmeasured and the exit code is 1.
 */
#include "bench/table.hpp"
#include "engine/world.hpp"
#include "game/progress/data_utility.hpp"
#include "game/progress/nrbf_writer.hpp"
#include "game/progress/player_data_reader.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

namespace {

// What every change in the garage or a level result costs: the save written to the real file
// system (temporary file, flush, rename) and read back.
void save_then_load(benchmark::State& state) {
    const auto data_dir = std::filesystem::temp_directory_path() / "velmaro_progress_bench";
    // Removed before the world is made, so a save left by an earlier run is not there to be found.
    std::filesystem::remove_all(data_dir);
    engine::world w({.data_dir = data_dir, .echo_log = false});
    auto& store = w.create("Data_Utility").add<velmaro::Data_Utility>();
    for (auto _ : state) {
        ++velmaro::Data_Utility::Total_Cash;
        store.Save_Data();
        store.Load_Data();
    }
    benchmark::DoNotOptimize(velmaro::Data_Utility::Total_Cash);
}
// Measured by wall clock, since a thread waiting for the disk uses little CPU time.
BENCHMARK(save_then_load)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A first start's record: six cars, ten levels.
velmaro::player_data first_start() {
    velmaro::player_data data;
    data._p = {1, 0, 0, 0, 0, 0};
    data.lev = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    data.PD.assign(19, 0);
    data.PD[0] = 1;
    data.sou = data.mus = data.q = 1;
    return data;
}

// The codec alone, in memory: the record encoded and decoded again.
void encode_then_decode(benchmark::State& state) {
    velmaro::player_data data = first_start();
    for (auto _ : state) {
        // Gives each pass a different input, so the round trip cannot be reduced to one result
        // computed ahead of the loop.
        ++data.t_C;
        velmaro::player_data back = velmaro::decode_player_data(velmaro::encode_player_data(data));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(encode_then_decode)->Unit(benchmark::kNanosecond);

// Mono's BinaryFormatter, same record, same machine: its mean microseconds per round trip
// and whether its stream is the game's byte for byte. Nothing when Mono is not installed.
#ifdef VELMARO_MONO_REFERENCE
constexpr int mono_round_trips = 20000;

struct mono_result {
    double microseconds;
    bool same_bytes;
};

std::optional<mono_result> run_mono_reference() {
    const auto stream_file = std::filesystem::temp_directory_path() / "velmaro_mono_stream.dat";
    const std::string command = std::string(VELMARO_MONO) + " " + VELMARO_MONO_REFERENCE + " " +
                                std::to_string(mono_round_trips) + " " + stream_file.string();
    FILE* out = popen(command.c_str(), "r");
    // Null means the pipe or the shell could not be started. A program the shell cannot find shows
    // up later, as a non-zero status from pclose.
    if (out == nullptr) {
        return std::nullopt;
    }
    double microseconds = 0;
    const int read = std::fscanf(out, "%lf", &microseconds);
    // pclose comes first in the test so that it runs even when no number was read; it also waits
    // for the process to end, so the stream file is read only afterwards.
    if (pclose(out) != 0 || read != 1) {
        return std::nullopt;
    }
    std::ifstream in(stream_file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // The vectors compare equal only if length and every byte match.
    return mono_result{microseconds, bytes == velmaro::encode_player_data(first_start())};
}
#endif

constexpr double nanoseconds_per_microsecond = 1000;

} // namespace

int main(int argc, char** argv) {
    bench::keeping_reporter reporter;
    if (!bench::run_benchmarks(argc, argv, reporter)) {
        return 1;
    }
    bench::row r{"Save encode + decode in memory",
                 reporter.nanoseconds("encode_then_decode") / nanoseconds_per_microsecond,
                 "Mono's BinaryFormatter, same record, this run",
                 {},
                 "us",
                 ">= 100x faster",
                 true};
#ifdef VELMARO_MONO_REFERENCE
    std::vector<double> mono_us;
    bool same_bytes = true;
    // Each repetition starts a new Mono process and adds one sample to the spread. A single
    // failure gives up the whole row, and a single differing stream makes same_bytes false for
    // good.
    for (int i = 0; i < bench::default_repetitions; ++i) {
        const auto mono = run_mono_reference();
        if (!mono) {
            bench::print_unmeasured_row(r, "Mono did not run");
            return 1;
        }
        mono_us.push_back(mono->microseconds);
        same_bytes = same_bytes && mono->same_bytes;
    }
    r.reference += same_bytes ? " (its stream is the game's byte for byte)"
                              : " (its stream is NOT the game's byte for byte)";
    r.reference_value = bench::spread_of(mono_us);
    bench::print_row(r);
    return 0;
#else
    bench::print_unmeasured_row(r, "Mono is not installed");
    return 1;
#endif
}
