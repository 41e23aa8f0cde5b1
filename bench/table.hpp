#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The rows of the performance table: each benchmark prints its own, each figure beside the
// reference it is judged against, and `./dev bench` gathers them into one table at the end.
namespace bench {

// Lines that start with this are rows of the table.
inline constexpr std::string_view row_mark = "table|";

// Samples of one figure, each a separate run.
struct spread {
    double min = 0;
    double median = 0;
    double max = 0;
    spread() = default;
    // One sample alone.
    spread(double value) : min(value), median(value), max(value) {}
    spread(double lo, double mid, double hi) : min(lo), median(mid), max(hi) {}
    spread operator/(double d) const { return {min / d, median / d, max / d}; }
};
// Throws when there is no sample.
spread spread_of(std::vector<double> samples);

// Repetitions of each benchmark unless the command line asks otherwise.
inline constexpr int default_repetitions = 5;

struct row {
    std::string figure;
    spread now;
    std::string reference; // what the reference is
    spread reference_value;
    std::string unit; // of both values, as printed: "us", "ns", "ms"
    std::string goal;
    // How the ratio reads: the figure over the reference ("2.1x"), or the reference over the
    // figure for a goal of being that many times faster ("6.4x faster").
    bool faster_is_ratio = false;
};

void print_row(const row& r);
// A row without a reference: the figure and its goal alone.
void print_plain_row(std::string_view figure, std::string_view now, std::string_view goal);

// "1.23": a value with three significant digits.
std::string figure(double value);
// "1.20 / 1.23 / 1.31": min / median / max, one value when they are one sample.
std::string figure(const spread& s);

// A row whose reference could not be measured: it says so, and the program must exit
// non-zero.
void print_unmeasured_row(const row& r, std::string_view why);
// A row of which neither the figure nor its reference could be measured (no display): it says
// why, and the program must exit non-zero.
void print_unmeasured_row(std::string_view figure, std::string_view reference,
                          std::string_view goal, std::string_view why);

// Prints the benchmarks as the console does and keeps every repetition's CPU time per
// iteration (in nanoseconds) and counters, by the run's own name: the function with its
// arguments ("one_frame/10000"), so each row reads the run it names.
class keeping_reporter : public benchmark::ConsoleReporter {
public:
    keeping_reporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    spread nanoseconds(const std::string& name) const;
    spread counter(const std::string& name, const std::string& counter_name) const;

private:
    const std::vector<Run>& runs_named(const std::string& name) const;
    std::map<std::string, std::vector<Run>> runs_;
};

// Runs the benchmarks of this program with a keeping reporter, each repeated
// default_repetitions times unless the command line says otherwise; false when asked only for
// help or a list.
bool run_benchmarks(int argc, char** argv, keeping_reporter& reporter);

} // namespace bench
