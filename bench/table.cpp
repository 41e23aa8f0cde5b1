/*
 * Turns benchmark runs into rows of the performance table. The reporter prints runs as the console
 * does and stores them by name; its lookups reduce the stored repetitions to a min, median and
 * max, which the row printers format beside a reference. Benchmarks must therefore have run
 * through run_benchmarks before a figure is asked of the reporter. Asking for a run or counter
 * that was not kept throws, so a row is never built from nothing.
 */
#include "bench/table.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace bench {

namespace {

constexpr int significant_digits = 3;

} // namespace

// The stream's default notation drops trailing zeros and turns to an exponent for large values:
// 0.012345 gives 0.0123, 1234.5 gives 1.23e+03.
std::string figure(double value) {
    std::ostringstream out;
    out.precision(significant_digits);
    out << value;
    return out.str();
}

// Sorts its own copy. With an even count the median is the upper of the middle two: of four
// samples, the one at index 2.
spread spread_of(std::vector<double> samples) {
    if (samples.empty()) {
        throw std::runtime_error("no samples");
    }
    std::sort(samples.begin(), samples.end());
    return {samples.front(), samples[samples.size() / 2], samples.back()};
}

// The ends are compared before rounding, so samples that differ slightly can still print three
// equal figures.
std::string figure(const spread& s) {
    if (s.min == s.max) {
        return figure(s.median);
    }
    return figure(s.min) + " / " + figure(s.median) + " / " + figure(s.max);
}

// The ratio of the medians.
void print_row(const row& r) {
    // With now at 2 and the reference at 6, this gives "3x faster" when the flag is set and 0.333x
    // when it is not.
    const double ratio = r.faster_is_ratio ? r.reference_value.median / r.now.median
                                           : r.now.median / r.reference_value.median;
    std::cout << row_mark << " " << r.figure << " | " << figure(r.now) << " " << r.unit << " | "
              << r.reference << ": " << figure(r.reference_value) << " " << r.unit << " | "
              << figure(ratio) << "x" << (r.faster_is_ratio ? " faster" : "") << " | " << r.goal
              << " |" << std::endl;
}

void print_unmeasured_row(const row& r, std::string_view why) {
    std::cout << row_mark << " " << r.figure << " | " << figure(r.now) << " " << r.unit << " | "
              << r.reference << ": NOT MEASURED (" << why << ") | - | " << r.goal << " |"
              << std::endl;
}

void print_unmeasured_row(std::string_view figure_name, std::string_view reference,
                          std::string_view goal, std::string_view why) {
    std::cout << row_mark << " " << figure_name << " | NOT MEASURED (" << why << ") | " << reference
              << ": NOT MEASURED | - | " << goal << " |" << std::endl;
}

// The dashes fill the reference and ratio cells, so the row has as many columns as the others.
void print_plain_row(std::string_view figure_name, std::string_view now, std::string_view goal) {
    std::cout << row_mark << " " << figure_name << " | " << now << " | - | - | " << goal << " |"
              << std::endl;
}

// In colour only on a terminal, as the library's own main does.
keeping_reporter::keeping_reporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

// Called by the library as results come in; repetitions of one benchmark gather under one key.
void keeping_reporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregates such as the mean or the standard deviation would otherwise be taken for
        // samples, and a failed run has no valid time.
        if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
            std::string name = run.run_name.function_name;
            // Only the arguments join the key. Suffixes the library adds for fixed iterations or
            // repetitions stay out, so callers can look up the plain name.
            if (!run.run_name.args.empty()) {
                name += "/" + run.run_name.args;
            }
            runs_[name].push_back(run);
        }
    }
}

const std::vector<benchmark::BenchmarkReporter::Run>&
keeping_reporter::runs_named(const std::string& name) const {
    const auto found = runs_.find(name);
    if (found == runs_.end()) {
        throw std::runtime_error("no benchmark " + name + " ran");
    }
    return found->second;
}

// The accumulated time is in seconds over all iterations of a repetition: 0.002 s over 1000
// iterations is one sample of 2000 ns.
spread keeping_reporter::nanoseconds(const std::string& name) const {
    std::vector<double> samples;
    for (const Run& run : runs_named(name)) {
        // CPU time: on a shared machine it holds still where the wall clock wanders.
        samples.push_back(run.cpu_accumulated_time / static_cast<double>(run.iterations) * 1e9);
    }
    return spread_of(samples);
}

// Every repetition must carry the counter; one without it throws rather than shrinking the sample.
spread keeping_reporter::counter(const std::string& name, const std::string& counter_name) const {
    std::vector<double> samples;
    for (const Run& run : runs_named(name)) {
        if (!run.counters.contains(counter_name)) {
            throw std::runtime_error("no counter " + counter_name + " of " + name);
        }
        // Reported counters are final: averaged, inverted and turned into rates as flagged.
        samples.push_back(run.counters.at(counter_name).value);
    }
    return spread_of(samples);
}

bool run_benchmarks(int argc, char** argv, keeping_reporter& reporter) {
    std::vector<char*> args(argv, argv + argc);
    // Compares only the flag's beginning, so it matches whatever value follows.
    const bool repetitions_asked = std::any_of(args.begin(), args.end(), [](const char* a) {
        return std::strncmp(a, "--benchmark_repetitions", std::strlen("--benchmark_repetitions")) ==
               0;
    });
    // Must outlive Initialize, as args holds a pointer into this string rather than a copy.
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(default_repetitions);
    if (!repetitions_asked) {
        // Goes after the program's name, which the library expects first.
        args.insert(args.begin() + 1, repetitions.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // Initialize has removed the flags it knows and lowered count; anything left beyond the
    // program's name is reported, and no benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace bench
