#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A program run to its end in a process of its own, never past a time limit.
struct child_request {
    std::filesystem::path program;
    // What follows the program's name on its command line.
    std::vector<std::string> arguments;
    // The child's standard input, a file with no name anywhere (the child may open it as
    // /dev/stdin): nothing is left behind, however either process ends, and no other process
    // can plant anything in its place.
    std::span<const std::uint8_t> input;
    std::chrono::milliseconds time_limit{0};
    // The most of its standard error kept; the rest is read and dropped.
    std::size_t most_error_bytes = 4096;
};

struct child_result {
    bool started = false;
    // It was still running at the time limit and was killed, with what it started.
    bool timed_out = false;
    // None when a signal ended it.
    std::optional<int> exit_code;
    std::string error_output;
    // Why it did not start.
    std::string failure;
};

// Runs the request's program with its standard output on /dev/null and its standard error
// read back; it and everything it starts are killed at the time limit.
child_result run_child(const child_request& request);

} // namespace engine
