#include "engine/platform.hpp"

#include <algorithm>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

void platform::set_quality_level(int level) {
    quality_ = std::clamp(level, min_quality_level, max_quality_level);
}

int platform::random_range(int min, int max_exclusive) {
    if (max_exclusive <= min) {
        return min;
    }
    std::uniform_int_distribution<int> pick(min, max_exclusive - 1);
    return pick(random_);
}

bool platform::is_openable_url(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "market://"}) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) {
            // Control characters and spaces never belong in an address we hand to a browser.
            return std::none_of(url.begin(), url.end(), [](char c) {
                return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
            });
        }
    }
    return false;
}

bool platform::open_url(std::string_view url) {
    if (url.empty()) {
        return false;
    }
    if (!is_openable_url(url)) {
        log_->error("Refused to open \"" + std::string(url) +
                    "\": only http, https and market addresses are opened");
        return false;
    }
    last_url_ = std::string(url);
    if (headless_) {
        log_->message("Open address " + last_url_);
        return true;
    }
    // Started directly, never through a shell, so the address cannot become a command. A
    // short-lived middle process hands xdg-open over to init, so no zombie is left behind.
    std::string program = "xdg-open";
    std::string argument = last_url_;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const pid_t middle = fork();
    if (middle < 0) {
        log_->error("Cannot open " + last_url_ + ": no process could be started");
        return false;
    }
    if (middle == 0) {
        pid_t opener = 0;
        _exit(posix_spawnp(&opener, program.c_str(), nullptr, nullptr, argv, environ) == 0 ? 0
                                                                                            : 1);
    }
    int status = 0;
    waitpid(middle, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        log_->error("Cannot open " + last_url_ + ": xdg-open is not available");
        return false;
    }
    return true;
}

} // namespace engine
