#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <string_view>

// The rows of the performance table: each benchmark prints its own, each figure beside the
// reference it is judged against, and `./dev bench` gathers them into one table at the end.
namespace bench {

// Lines that start with this are rows of the table.
inline constexpr std::string_view row_mark = "table|";

struct row {
    std::string figure;
    double now = 0;
    std::string reference; // what the reference is
    double reference_value = 0;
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

// Prints the benchmarks as the console does and keeps each one's mean CPU time per iteration (in
// nanoseconds) and its counters, by the benchmark's function name (without its arguments: one
// run of each is kept, the last).
class keeping_reporter : public benchmark::ConsoleReporter {
public:
    keeping_reporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    double nanoseconds(const std::string& name) const;
    double counter(const std::string& name, const std::string& counter_name) const;

private:
    std::map<std::string, Run> runs_;
};

// Runs the benchmarks of this program with a keeping reporter; false when asked only for
// help or a list.
bool run_benchmarks(int argc, char** argv, keeping_reporter& reporter);

} // namespace bench
