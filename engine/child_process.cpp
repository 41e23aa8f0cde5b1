#include "engine/child_process.hpp"

#include "engine/file_descriptor.hpp"
#include "engine/sanitizer.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {

namespace {

using clock = std::chrono::steady_clock;

constexpr std::size_t read_chunk_bytes = 4096;
// How often the end of a child that closed its pipes is looked for.
constexpr std::chrono::milliseconds exit_poll{5};
// The child's status when it could not become the program (the shell's convention).
constexpr int exit_not_started = 127;

std::string reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// The input as a file that lives only in memory, read from its start.
int input_file(std::span<const std::uint8_t> bytes, std::string& failure) {
    const int fd = ::memfd_create("child-input", MFD_CLOEXEC);
    if (fd < 0) {
        failure = reason("no file for the child's input");
        return -1;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            failure = reason("cannot write the child's input");
            ::close(fd);
            return -1;
        }
        written += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

// The descriptors the child gets as its standard ones, and the pipe it reports a failed exec on.
struct child_ends {
    int input;
    int output; // -1: /dev/null
    int errors;
    int exec_report;
};

// Closes every descriptor past the standard three but `kept`.
void close_all_but([[maybe_unused]] unsigned kept) {
#ifndef __EMSCRIPTEN__
    ::close_range(STDERR_FILENO + 1, kept - 1, 0);
    ::close_range(kept + 1, ~0U, 0);
#endif
    // A page has no processes: the browser build never forks, and its C library has no
    // close_range.
}

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void become(const child_ends& ends, const child_limits& limits, char* const argv[]) {
    // What the caller blocked or ignored (a server's stop signals, SIGPIPE) is not the
    // program's to inherit.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction current {};
        if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
            ::signal(sig, SIG_DFL);
        }
    }
    if (limits.cpu.count() > 0) {
        const auto cpu = static_cast<rlim_t>(limits.cpu.count());
        const rlimit cpu_limit{cpu, cpu + 1};
        ::setrlimit(RLIMIT_CPU, &cpu_limit);
    }
    if (limits.memory_bytes != 0 && !address_sanitizer_build) {
        const rlimit memory{limits.memory_bytes, limits.memory_bytes};
        ::setrlimit(RLIMIT_AS, &memory);
    }
    // A group of its own, so that what it starts ends with it.
    ::setpgid(0, 0);
    const int output = ends.output >= 0 ? ends.output : ::open("/dev/null", O_WRONLY);
    ::dup2(ends.input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(ends.errors, STDERR_FILENO);
    // Nothing of the caller's (a listening socket, a database) outlives it in the program but
    // the pipe that tells a failed exec, which closes on a good one.
    close_all_but(static_cast<unsigned>(ends.exec_report));
    ::execv(argv[0], argv);
    const int why = errno;
    [[maybe_unused]] const ssize_t told = ::write(ends.exec_report, &why, sizeof why);
    ::_exit(exit_not_started);
}

int milliseconds_until(clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// One of the child's pipes and what of it is kept: its start (errors) or its end (output).
struct stream {
    int fd;
    std::size_t most;
    bool keep_end;
    std::string kept;

    void take(const char* bytes, std::size_t n) {
        if (!keep_end) {
            kept.append(bytes, std::min(n, most - std::min(most, kept.size())));
            return;
        }
        kept.append(bytes, n);
        if (kept.size() > most) {
            kept.erase(0, kept.size() - most);
        }
    }
};

// Reads the pipes until the child closes them all or the deadline; false at the deadline.
bool read_streams(std::span<stream> streams, clock::time_point deadline) {
    std::vector<pollfd> ready;
    for (const stream& s : streams) {
        ready.push_back({s.fd, POLLIN, 0});
    }
    char chunk[read_chunk_bytes];
    while (std::any_of(ready.begin(), ready.end(), [](const pollfd& p) { return p.fd >= 0; })) {
        const int waited = ::poll(ready.data(), ready.size(), milliseconds_until(deadline));
        if (waited < 0 && errno == EINTR) {
            continue;
        }
        if (waited == 0) {
            return false;
        }
        for (std::size_t i = 0; i < ready.size(); ++i) {
            if (ready[i].fd < 0 || ready[i].revents == 0) {
                continue;
            }
            const ssize_t n = ::read(ready[i].fd, chunk, sizeof(chunk));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                ready[i].fd = -1;
                continue;
            }
            streams[i].take(chunk, static_cast<std::size_t>(n));
        }
    }
    return true;
}

// Whether it ended by the deadline; it is left a zombie (not reaped), so that its group's
// number is not taken by another process before the group is killed.
bool ended_by(pid_t child, clock::time_point deadline) {
    for (;;) {
        siginfo_t info{};
        const int waited =
            ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
        if (waited == 0 && info.si_pid == child) {
            return true;
        }
        if (waited < 0 && errno != EINTR) {
            return true;
        }
        if (clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(exit_poll);
    }
}

// A pipe whose ends close on exec; false (with the failure said) when there is none.
bool make_pipe(file_descriptor& read_end, file_descriptor& write_end, const char* what,
               std::string& failure) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        failure = reason(std::string("no pipe for the child's ") + what);
        return false;
    }
    read_end.reset(ends[0]);
    write_end.reset(ends[1]);
    return true;
}

// The errno of a failed exec, or 0 once the program runs (the pipe closed on exec).
int exec_failure(int report) {
    int why = 0;
    for (;;) {
        const ssize_t n = ::read(report, &why, sizeof why);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n == static_cast<ssize_t>(sizeof why) ? why : 0;
    }
}

} // namespace

child_result run_child(const child_request& request) {
    child_result result;
    const file_descriptor input(input_file(request.input, result.failure));
    if (input.get() < 0) {
        return result;
    }
    file_descriptor errors(-1);
    file_descriptor errors_in_child(-1);
    file_descriptor output(-1);
    file_descriptor output_in_child(-1);
    file_descriptor report(-1);
    file_descriptor report_in_child(-1);
    const bool keep_output = request.most_output_bytes > 0;
    if (!make_pipe(errors, errors_in_child, "errors", result.failure) ||
        (keep_output && !make_pipe(output, output_in_child, "output", result.failure)) ||
        !make_pipe(report, report_in_child, "start", result.failure)) {
        return result;
    }

    std::string program = request.program.string();
    std::vector<std::string> words = request.arguments;
    std::vector<char*> argv{program.data()};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const child_ends ends{input.get(), output_in_child.get(), errors_in_child.get(),
                          report_in_child.get()};
    const pid_t child = ::fork();
    if (child < 0) {
        result.failure = reason(program + " did not start: fork failed");
        return result;
    }
    if (child == 0) {
        become(ends, request.limits, argv.data());
    }
    // Set on both sides, so the group exists before either goes on.
    ::setpgid(child, child);
    errors_in_child.reset(-1);
    output_in_child.reset(-1);
    report_in_child.reset(-1);
    if (const int why = exec_failure(report.get()); why != 0) {
        int ended = 0;
        ::waitpid(child, &ended, 0);
        result.failure = program + " did not start: " + std::strerror(why);
        return result;
    }
    result.started = true;
    const clock::time_point deadline = clock::now() + request.time_limit;
    std::vector<stream> streams{{errors.get(), request.most_error_bytes, false, {}}};
    if (keep_output) {
        streams.push_back({output.get(), request.most_output_bytes, true, {}});
    }
    const bool closed = read_streams(streams, deadline);
    result.error_output = std::move(streams[0].kept);
    if (keep_output) {
        result.output = std::move(streams[1].kept);
    }
    const bool ended = closed && ended_by(child, deadline);
    // It, and whatever it started that still runs, go together.
    ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) {
        result.timed_out = true;
        return result;
    }
    if (WIFEXITED(status)) {
        result.exit_code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

} // namespace engine
