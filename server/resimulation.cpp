#include "server/resimulation.hpp"

#include "engine/file_descriptor.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace server {

namespace {

// What the game says on stderr is a line or two; more is cut.
constexpr std::size_t most_reason_bytes = 4096;
// The result is the last line; a line longer than this is no result line.
constexpr std::size_t most_line_bytes = 4096;
constexpr int exit_not_reproduced = 1;
constexpr int exit_refused = 2;
// The child's code when exec fails, told apart from the game's own codes.
constexpr int exit_not_started = 127;

// The last complete line of what the child printed, and its stderr (cut short).
struct child_output {
    std::string last_line;
    std::string err;
};

void write_all(int fd, std::span<const std::uint8_t> bytes, const std::string& file) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw std::runtime_error("resimulation: cannot write " + file + ": " +
                                     std::strerror(errno));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

// Reads what the child prints until it ends or its time is up. A child that leaves
// descendants holding its pipes (a shell) ends the reading too: the whole group is killed then.
struct child_end {
    child_output output;
    int status = 0;
    bool timed_out = false;
};

class output_reader {
public:
    void take(int fd, int err_fd, std::string_view chunk) {
        if (fd == err_fd) {
            got.err.append(
                chunk.substr(0, most_reason_bytes - std::min(most_reason_bytes, got.err.size())));
            return;
        }
        for (const char c : chunk) {
            if (c == '\n') {
                got.last_line = std::move(line_);
                line_.clear();
            } else if (line_.size() < most_line_bytes) {
                line_.push_back(c);
            }
        }
    }
    child_output got;

private:
    std::string line_;
};

// Reads what is there without waiting; false once every pipe has closed.
bool drain(std::vector<pollfd>& fds, int err_fd, output_reader& reader, int wait_ms) {
    char buffer[4096];
    if (::poll(fds.data(), fds.size(), wait_ms) <= 0) {
        return std::any_of(fds.begin(), fds.end(), [](const pollfd& p) { return p.fd >= 0; });
    }
    for (pollfd& p : fds) {
        if (p.fd < 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            continue;
        }
        const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            p.fd = -1;
            continue;
        }
        reader.take(p.fd, err_fd, std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    return std::any_of(fds.begin(), fds.end(), [](const pollfd& p) { return p.fd >= 0; });
}

child_end follow(pid_t child, int out_fd, int err_fd, std::chrono::seconds wall) {
    constexpr int tick_ms = 50;
    child_end end;
    output_reader reader;
    std::vector<pollfd> fds{{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    const auto deadline = std::chrono::steady_clock::now() + wall;
    bool open = true;
    bool exited = false;
    while (!exited) {
        open = open && drain(fds, err_fd, reader, tick_ms);
        const pid_t done = ::waitpid(child, &end.status, WNOHANG);
        exited = done == child || (done < 0 && errno != EINTR);
        if (!exited && std::chrono::steady_clock::now() > deadline) {
            end.timed_out = true;
            ::kill(-child, SIGKILL);
            while (::waitpid(child, &end.status, 0) < 0 && errno == EINTR) {
            }
            exited = true;
        }
    }
    // What it printed before it ended is still in the pipes.
    while (open && drain(fds, err_fd, reader, 0)) {
        if (std::none_of(fds.begin(), fds.end(),
                         [](const pollfd& p) { return p.fd >= 0 && (p.revents & POLLIN) != 0; })) {
            break;
        }
    }
    ::kill(-child, SIGKILL);
    end.output = std::move(reader.got);
    return end;
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    // The game prefixes its messages with its name.
    constexpr std::string_view prefix = "velmaro: ";
    if (text.starts_with(prefix)) {
        text.erase(0, prefix.size());
    }
    return text;
}

void read_result_line(const std::string& line, resimulation& r) {
    try {
        const auto json = nlohmann::json::parse(line);
        if (json.value("event", "") != "result") {
            return;
        }
        r.status = json.value("status", "");
        r.total = json.value("total", std::int64_t{0});
        r.claimed = json.value("claimed", std::int64_t{0});
        r.objective = json.value("objective", "");
    } catch (const nlohmann::json::exception&) {
    }
}

bool sanitized_build() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void become_game(const resimulation_limits& limits, int out_fd, int err_fd,
                              char* const argv[]) {
    // The server's threads block its stop signals and it ignores SIGPIPE: the game does not.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    const auto cpu = static_cast<rlim_t>(limits.cpu.count());
    const rlimit cpu_limit{cpu, cpu + 1};
    ::setrlimit(RLIMIT_CPU, &cpu_limit);
    // AddressSanitizer reserves terabytes of address space up front: a limit on it stops a
    // sanitized game from starting at all.
    if (limits.memory_bytes != 0 && !sanitized_build()) {
        const rlimit memory{limits.memory_bytes, limits.memory_bytes};
        ::setrlimit(RLIMIT_AS, &memory);
    }
    // Its own process group, so that it and whatever it starts end together.
    ::setpgid(0, 0);
    ::dup2(out_fd, STDOUT_FILENO);
    ::dup2(err_fd, STDERR_FILENO);
    const int null_in = ::open("/dev/null", O_RDONLY);
    if (null_in >= 0) {
        ::dup2(null_in, STDIN_FILENO);
    }
    // Nothing of the server's (its listening socket, its database) outlives it in the game.
    ::close_range(STDERR_FILENO + 1, ~0U, 0);
    ::execv(argv[0], argv);
    ::_exit(exit_not_started);
}

} // namespace

resimulation resimulate(const std::filesystem::path& game, std::span<const std::uint8_t> replay,
                        const resimulation_limits& limits, const std::filesystem::path& scratch) {
    resimulation r;
    std::string file = (scratch / "run-XXXXXX.vrp").string();
    const engine::file_descriptor replay_fd(::mkostemps(file.data(), 4, O_CLOEXEC));
    if (replay_fd.get() < 0) {
        r.result = resimulation::outcome::not_started;
        r.reason = "cannot make a file in " + scratch.string() + ": " + std::strerror(errno);
        return r;
    }
    struct remover {
        std::string file;
        ~remover() { ::unlink(file.c_str()); }
    } const remove_after{file};
    write_all(replay_fd.get(), replay, file);

    int out_pipe[2];
    int err_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) {
        r.result = resimulation::outcome::not_started;
        r.reason = std::string("no pipe: ") + std::strerror(errno);
        return r;
    }
    engine::file_descriptor out_read(out_pipe[0]);
    engine::file_descriptor out_write(out_pipe[1]);
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
        r.result = resimulation::outcome::not_started;
        r.reason = std::string("no pipe: ") + std::strerror(errno);
        return r;
    }
    engine::file_descriptor err_read(err_pipe[0]);
    engine::file_descriptor err_write(err_pipe[1]);

    std::string program = game.string();
    std::string headless = "--headless";
    std::string replay_flag = "--replay";
    std::string events = "--events";
    std::vector<char*> argv{program.data(), headless.data(), replay_flag.data(),
                            file.data(),    events.data(),   nullptr};
    const pid_t child = ::fork();
    if (child < 0) {
        r.result = resimulation::outcome::not_started;
        r.reason = std::string("fork failed: ") + std::strerror(errno);
        return r;
    }
    if (child == 0) {
        become_game(limits, out_write.get(), err_write.get(), argv.data());
    }
    ::setpgid(child, child);
    out_write.close();
    err_write.close();
    const child_end end = follow(child, out_read.get(), err_read.get(), limits.wall);
    const child_output& got = end.output;
    const int status = end.status;
    read_result_line(got.last_line, r);
    const std::string said = trimmed(got.err);
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        r.result = resimulation::outcome::failed;
        r.reason = end.timed_out ? "its re-simulation took more than " +
                                       std::to_string(limits.wall.count()) + " s"
                   : sig == SIGXCPU || sig == SIGKILL
                       ? "its re-simulation took more than " + std::to_string(limits.cpu.count()) +
                             " s of CPU time"
                       : "its re-simulation crashed (signal " + std::to_string(sig) + ")";
        return r;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0 && r.status.empty()) {
        r.result = resimulation::outcome::failed;
        r.reason = "its re-simulation printed no result";
    } else if (code == 0) {
        r.result = resimulation::outcome::reproduced;
    } else if (code == exit_not_reproduced) {
        r.result = resimulation::outcome::not_reproduced;
        r.reason = said.empty() ? "its re-simulation scores another total" : said;
    } else if (code == exit_refused) {
        r.result = resimulation::outcome::refused;
        r.reason = said.empty() ? "the game refused to re-simulate it" : said;
    } else if (code == exit_not_started) {
        r.result = resimulation::outcome::not_started;
        r.reason = "the game " + program + " did not start";
    } else {
        r.result = resimulation::outcome::failed;
        r.reason = "its re-simulation ended with status " + std::to_string(code) +
                   (said.empty() ? "" : ": " + said);
    }
    return r;
}

} // namespace server
