#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace server_test {

// A velmaro-scores process on 127.0.0.1 and a free port, stopped (SIGTERM) when it goes.
class scores_process {
public:
    // Starts it with these options beside --listen; throws when it does not say it listens
    // (or, a --worker process, that it works).
    scores_process(const std::filesystem::path& dir, std::vector<std::string> options);
    ~scores_process();
    scores_process(const scores_process&) = delete;
    scores_process& operator=(const scores_process&) = delete;

    int port() const { return port_; }
    // Ends it at once, as a crash would.
    void kill_hard();
    // What it wrote on stderr so far.
    std::string errors() const;

private:
    std::string name_;
    std::filesystem::path out_;
    std::filesystem::path err_;
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace server_test
