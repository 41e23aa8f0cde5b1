/*
 * Starts a score server as a child process and holds the constructor back until the child's output
 * shows that it is ready. Output goes to files, which the constructor polls for the ready line and
 * errors() reads for messages. The process id doubles as the ownership mark: while it is positive
 * there is a child to stop and reap, and -1 means there is none.
 */
#include "server/support/scores_process.hpp"

#include "server/support/recorded_runs.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <regex>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace server_test {

namespace {

constexpr auto start_wait = std::chrono::seconds(20);
constexpr auto poll_every = std::chrono::milliseconds(20);
// Several processes may share a folder: each writes files of its own.
std::atomic<int> started{0};

// A file that cannot be opened reads as empty text.
std::string text_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

scores_process::scores_process(const std::filesystem::path& dir, std::vector<std::string> options)
    : name_(std::find(options.begin(), options.end(), "--worker") != options.end() ? "worker"
                                                                                   : "scores"),
      out_(dir /
           (name_ + "-" + std::to_string(::getpid()) + "-" + std::to_string(started++) + ".out")),
      err_(out_.string() + ".err") {
    std::vector<std::string> args{scores_executable().string(), "--listen", "127.0.0.1:0", "--game",
                                  game_executable().string()};
    args.insert(args.end(), options.begin(), options.end());
    // These pointers lead into the strings of args, so args must stay unchanged until the spawn is
    // done.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        throw std::runtime_error("cannot start " + args[0]);
    }
    const std::regex listening(name_ == "worker" ? "velmaro-scores: ()[0-9]+ workers"
                                                 : "listening on 127\\.0\\.0\\.1:([0-9]+)");
    const auto until = std::chrono::steady_clock::now() + start_wait;
    while (std::chrono::steady_clock::now() < until) {
        std::smatch m;
        const std::string out = text_of(out_);
        if (std::regex_search(out, m, listening)) {
            port_ = m[1].length() > 0 ? std::stoi(m[1]) : 0;
            return;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("velmaro-scores ended: " + errors());
        }
        std::this_thread::sleep_for(poll_every);
    }
    // The destructor does not run when a constructor throws, so the child must be ended here.
    kill_hard();
    throw std::runtime_error("velmaro-scores did not listen: " + errors());
}

// Does nothing after kill_hard(), which has already reaped the child and cleared the id.
scores_process::~scores_process() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

// Returns only once the child is reaped, so a replacement can be started straight after. A second
// call has no effect.
void scores_process::kill_hard() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

std::string scores_process::errors() const {
    return text_of(err_);
}

} // namespace server_test
