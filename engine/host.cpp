#include "engine/host.hpp"

#include <chrono>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace engine::host {

namespace {

using clock_type = std::chrono::steady_clock;
constexpr auto frame_period = std::chrono::microseconds(16667);
// Behind by more than this many frames (a stall, a dragged window, a hidden tab): start pacing
// afresh instead of running the missed frames all at once.
constexpr int max_frames_behind = 4;

} // namespace

#ifdef __EMSCRIPTEN__

side_job::side_job(std::function<void()> work) {
    work();
}

bool in_browser() {
    return true;
}

namespace {

// The page opens the address in a tab of its own, without handing it this page as its opener.
EM_JS(void, page_open_tab, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener'); });

// The page's script copies the data directory to IndexedDB, one copy at a time.
EM_JS(void, page_persist, (), {
    if (Module.velmaroPersist) {
        Module.velmaroPersist();
    }
});

EM_JS(void, page_quit, (), {
    if (Module.velmaroQuit) {
        Module.velmaroQuit();
    }
});

} // namespace

std::string open_in_browser(const std::string& url) {
    page_open_tab(url.c_str());
    return {};
}

void data_dir_changed() {
    page_persist();
}

namespace {

struct page_loop {
    std::function<bool()> frame;
    clock_type::time_point next_tick;
};

void page_loop_step(void* arg) {
    auto* loop = static_cast<page_loop*>(arg);
    const auto now = clock_type::now();
    if (now > loop->next_tick + frame_period * max_frames_behind) {
        loop->next_tick = now;
    }
    while (loop->next_tick <= now) {
        loop->next_tick += frame_period;
        if (!loop->frame()) {
            emscripten_cancel_main_loop();
            page_quit();
            return;
        }
    }
}

} // namespace

void run_frame_loop(std::function<bool()> frame, bool /*paced*/) {
    // Lives as long as the page: the browser calls the loop after this function has unwound.
    auto* loop = new page_loop{std::move(frame), clock_type::now()};
    emscripten_set_main_loop_arg(page_loop_step, loop, 0, 1);
}

#else

side_job::side_job(std::function<void()> work) : thread_(std::move(work)) {}

bool in_browser() {
    return false;
}

std::string open_in_browser(const std::string& url) {
    // A short-lived middle process hands xdg-open over to init, so no zombie is left behind.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const pid_t middle = fork();
    if (middle < 0) {
        return "no process could be started";
    }
    if (middle == 0) {
        pid_t opener = 0;
        _exit(posix_spawnp(&opener, program.c_str(), nullptr, nullptr, argv, environ) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(middle, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "xdg-open is not available";
    }
    return {};
}

void data_dir_changed() {}

void run_frame_loop(std::function<bool()> frame, bool paced) {
    auto next_tick = clock_type::now();
    while (frame()) {
        if (!paced) {
            continue;
        }
        next_tick += frame_period;
        const auto now = clock_type::now();
        if (now > next_tick + frame_period * max_frames_behind) {
            next_tick = now;
        } else if (now < next_tick) {
            std::this_thread::sleep_until(next_tick);
        }
    }
}

#endif

side_job& side_job::operator=(side_job&& other) noexcept {
    join();
    thread_ = std::move(other.thread_);
    return *this;
}

side_job::~side_job() {
    join();
}

void side_job::join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace engine::host
