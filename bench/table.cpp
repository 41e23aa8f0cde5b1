/*
 * Turns benchmark results into table rows: the reporter stores runs while the library prints them,
 * and the print functions write marked lines to stdout. The lookups find something only after
 * run_benchmarks has passed the same reporter through, and they throw for a name that did not run,
 * as happens when a filter leaves it out.
 */
#include "bench/table.hpp"

#include <cmath>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace bench {

namespace {

constexpr int significant_digits = 3;

} // namespace

std::string figure(double value) {
    // The stream's default notation drops trailing zeros and turns to exponents for large values:
    // 2.0 prints as "2" and 1234 as "1.23e+03".
    std::ostringstream out;
    out.precision(significant_digits);
    out << value;
    return out.str();
}

void print_row(const row& r) {
    // With 0.5 now against a reference of 64, the faster form gives 128; the plain form divides
    // the other way round.
    const double ratio = r.faster_is_ratio ? r.reference_value / r.now : r.now / r.reference_value;
    std::cout << row_mark << " " << r.figure << " | " << figure(r.now) << " " << r.unit << " | "
              << r.reference << ": " << figure(r.reference_value) << " " << r.unit << " | "
              << figure(ratio) << "x" << (r.faster_is_ratio ? " faster" : "") << " | " << r.goal
              << " |" << std::endl;
}

void print_plain_row(std::string_view figure_name, std::string_view now, std::string_view goal) {
    std::cout << row_mark << " " << figure_name << " | " << now << " | - | - | " << goal << " |"
              << std::endl;
}

// In colour only on a terminal, as the library's own main does.
keeping_reporter::keeping_reporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

void keeping_reporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Repetitions also report aggregates such as mean and deviation; skipping them keeps those
        // from replacing a measured run.
        if (run.run_type == Run::RT_Iteration) {
            runs_.insert_or_assign(run.run_name.function_name, run);
        }
    }
}

double keeping_reporter::nanoseconds(const std::string& name) const {
    const auto found = runs_.find(name);
    if (found == runs_.end()) {
        throw std::runtime_error("no benchmark " + name + " ran");
    }
    // The accumulated time is in seconds over all iterations: 0.002 s over 1000 iterations gives
    // 2000 ns.
    const Run& run = found->second;
    // CPU time: on a shared machine it holds still where the wall clock wanders.
    return run.cpu_accumulated_time / static_cast<double>(run.iterations) * 1e9;
}

double keeping_reporter::counter(const std::string& name, const std::string& counter_name) const {
    const auto found = runs_.find(name);
    if (found == runs_.end() || !found->second.counters.contains(counter_name)) {
        throw std::runtime_error("no counter " + counter_name + " of " + name);
    }
    // Reported counters are final: averaged, inverted and turned into rates as flagged.
    return found->second.counters.at(counter_name).value;
}

bool run_benchmarks(int argc, char** argv, keeping_reporter& reporter) {
    // Initialize removes the flags it knows from argv, so whatever remains is unrecognised and
    // makes this return false before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace bench
