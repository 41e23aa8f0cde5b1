#include "engine/child_process.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {

namespace {

using clock = std::chrono::steady_clock;

constexpr std::size_t read_chunk_bytes = 4096;
// How often the end of a child that closed its standard error is looked for.
constexpr std::chrono::milliseconds exit_poll{5};

// Closes on every path out.
class descriptor {
public:
    explicit descriptor(int fd = -1) : fd_(fd) {}
    ~descriptor() { reset(); }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_;
};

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

int milliseconds_until(clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads its standard error until the child closes it or the deadline; false at the deadline.
bool read_errors(int fd, clock::time_point deadline, std::size_t most, std::string& kept) {
    char chunk[read_chunk_bytes];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int waited = ::poll(&ready, 1, milliseconds_until(deadline));
        if (waited < 0 && errno == EINTR) {
            continue;
        }
        if (waited == 0) {
            return false;
        }
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return true;
        }
        kept.append(chunk,
                    std::min(static_cast<std::size_t>(n), most - std::min(most, kept.size())));
    }
}

// Its exit status, or none when it has not ended by the deadline.
std::optional<int> wait_until(pid_t child, clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            return status;
        }
        if (ended < 0 && errno != EINTR) {
            return 0;
        }
        if (clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(exit_poll);
    }
}

} // namespace

child_result run_child(const child_request& request) {
    child_result result;
    const descriptor input(input_file(request.input, result.failure));
    if (input.get() < 0) {
        return result;
    }
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
        result.failure = reason("no pipe for the child's errors");
        return result;
    }
    descriptor errors(pipe_ends[0]);
    descriptor errors_in_child(pipe_ends[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.get(), STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors_in_child.get(), STDERR_FILENO);
    // A group of its own, so that what it starts ends with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    std::string program = request.program.string();
    std::vector<std::string> words = request.arguments;
    std::vector<char*> argv{program.data()};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    errors_in_child.reset();
    if (spawned != 0) {
        result.failure = program + " did not start: " + std::strerror(spawned);
        return result;
    }
    result.started = true;
    const clock::time_point deadline = clock::now() + request.time_limit;
    const bool closed =
        read_errors(errors.get(), deadline, request.most_error_bytes, result.error_output);
    std::optional<int> status = closed ? wait_until(child, deadline) : std::nullopt;
    if (!status) {
        result.timed_out = true;
        ::kill(-child, SIGKILL);
        ::kill(child, SIGKILL);
        int killed = 0;
        ::waitpid(child, &killed, 0);
        return result;
    }
    if (WIFEXITED(*status)) {
        result.exit_code = WEXITSTATUS(*status);
    }
    return result;
}

} // namespace engine
