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

// What the kernel lets a child take; 0 leaves a limit off.
struct child_limits {
    // CPU time: SIGXCPU at the limit, SIGKILL a second later.
    std::chrono::seconds cpu{0};
    // Its address space (left off in a build under AddressSanitizer).
    std::size_t memory_bytes = 0;
};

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
    // 0: its standard output goes to /dev/null. Otherwise the last this many bytes of it are
    // kept (where a program's closing line is).
    std::size_t most_output_bytes = 0;
    child_limits limits{};
};

struct child_result {
    bool started = false;
    // It was still running at the time limit and was killed, with what it started.
    bool timed_out = false;
    // None when a signal ended it.
    std::optional<int> exit_code;
    // The signal that ended it, if one did (not the time limit's).
    std::optional<int> signal;
    std::string error_output;
    // The end of its standard output, when asked for.
    std::string output;
    // Why it did not start.
    std::string failure;
};

// Runs the request's program with its standard error (and, if asked, its output) read back;
// it and everything it starts are killed at the time limit. The child starts with no signal
// blocked or ignored and no descriptor of the caller's beyond its three standard ones.
child_result run_child(const child_request& request);

} // namespace engine
