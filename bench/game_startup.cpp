/*
 * Measures start-up by running the program as a child process with stdout and stderr joined on one
 * pipe and scanning what it prints for the first-frame line. Each run takes its own path from
 * scratch directory to spawn, read loop and reaping of the child, and adds its two times only
 * after every check has passed. Any failure throws and ends the whole series, so a result that is
 * returned holds one pair of times for each run.
 */
#include "bench/game_startup.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

using clock_type = std::chrono::steady_clock;

// Both the search for the line and the parse of its number depend on this exact text; the
// milliseconds must follow it directly.
constexpr const char* first_frame_line = "First frame drawn ";
// Enough frames to be past the first, few enough to end at once.
constexpr const char* frames_to_run = "3";
constexpr auto run_time_limit = std::chrono::seconds(20);
constexpr std::size_t read_chunk = 4096;

std::runtime_error failure(const std::string& what, const std::string& output) {
    return std::runtime_error(what + "; its output:\n" + output);
}

// A fresh data directory, removed again when the run is over.
class scratch_data_dir {
public:
    scratch_data_dir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmaro_startup_XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so pattern holds the real directory
        // name afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a data directory from " + pattern + ": " +
                                     std::strerror(errno));
        }
        path_ = pattern;
    }
    ~scratch_data_dir() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which may run while another exception is unwinding.
        std::filesystem::remove_all(path_, ignored);
    }
    scratch_data_dir(const scratch_data_dir&) = delete;
    scratch_data_dir& operator=(const scratch_data_dir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The game's count in its first-frame line ("First frame drawn 148 ms after ...").
double in_game_ms(const std::string& output, std::size_t at) {
    // strtod stops at the first character that is not part of a number, so "148 ms after" gives
    // 148.
    return std::strtod(output.c_str() + at + std::strlen(first_frame_line), nullptr);
}

// One run: spawns the game with its output on a pipe, reads it until the first-frame line is
// whole, then to its end, and waits for the game's own exit after its few frames.
void time_one_run(const std::filesystem::path& game, startup_times& times) {
    // Declared first so that it is destroyed last: on the paths where the child was started, it
    // has been reaped before its directory goes.
    const scratch_data_dir data;
    int out[2];
    if (pipe(out) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // File actions run in the child in the order they are added, so the pipe's write end must be
    // duplicated before its own descriptor is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const std::string program = game.string();
    const std::string dir = data.path().string();
    const char* argv[] = {program.c_str(), "--data-dir",  dir.c_str(),
                          "--frames",      frames_to_run, nullptr};
    const auto spawned = clock_type::now();
    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, hence strerror(spawn_error)
    // below.
    const int spawn_error = posix_spawn(&pid, program.c_str(), &actions, nullptr,
                                        const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or read would never see end of file after the
    // child exits.
    close(out[1]);
    if (spawn_error != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawn_error));
    }
    std::string output;
    std::optional<double> from_spawn;
    std::size_t line_at = std::string::npos;
    const auto deadline = spawned + run_time_limit;
    bool hung = false;
    for (;;) {
        // The time left is counted from the spawn, not from the last output, so a program that
        // keeps printing still hits the limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now());
        pollfd p{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0) {
            hung = true;
            break;
        }
        char chunk[read_chunk];
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        // Output accumulates across reads, so a line split between two chunks is still found; it
        // also goes into the error messages.
        output.append(chunk, static_cast<std::size_t>(n));
        if (!from_spawn) {
            line_at = output.find(first_frame_line);
            // The clock stops at the read that brings the line's newline, which also ensures its
            // number is complete before it is parsed.
            if (line_at != std::string::npos && output.find('\n', line_at) != std::string::npos) {
                from_spawn =
                    std::chrono::duration<double, std::milli>(clock_type::now() - spawned).count();
            }
        }
    }
    close(out[0]);
    if (hung) {
        // Without the kill, waitpid would block for as long as the hung program lives.
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Tested before the exit status, since a killed child would otherwise be reported as a plain
    // failure.
    if (hung) {
        throw failure(program + " did not end within " + std::to_string(run_time_limit.count()) +
                          " s",
                      output);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw failure(program + " failed (status " + std::to_string(status) + ")", output);
    }
    if (!from_spawn) {
        throw failure(program + " drew no frame in a window (no \"" +
                          std::string(first_frame_line) + "\" line)",
                      output);
    }
    times.from_spawn_ms.push_back(*from_spawn);
    times.in_game_ms.push_back(in_game_ms(output, line_at));
}

} // namespace

std::filesystem::path game_beside_this_benchmark() {
    // The link gives the running binary's own path, so the current directory does not matter:
    // build/bench/x leads to build/app/velmaro.
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    return self.parent_path().parent_path() / "app" / "velmaro";
}

std::filesystem::path sdl_first_frame_beside_this_benchmark() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "sdl_first_frame";
}

startup_times time_game_startup(const std::filesystem::path& game, int runs) {
    if (!std::filesystem::exists(game)) {
        throw std::runtime_error(game.string() + " is missing: build the velmaro target");
    }
    startup_times times;
    for (int i = 0; i < runs; ++i) {
        time_one_run(game, times);
    }
    return times;
}

} // namespace bench
