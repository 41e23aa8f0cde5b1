#pragma once

#include <functional>
#include <string>
#include <thread>

// What differs between the desktop and a browser page, in one place: a page has one thread, no
// processes to start, a frame loop driven by the browser, and storage that lasts only when it is
// copied to the page's database.
namespace engine::host {

// Work that runs beside the caller where there are threads, and at once, on the caller's
// thread, where there are none.
class side_job {
public:
    side_job() = default;
    explicit side_job(std::function<void()> work);
    side_job(side_job&&) noexcept = default;
    side_job& operator=(side_job&&) noexcept;
    side_job(const side_job&) = delete;
    side_job& operator=(const side_job&) = delete;
    ~side_job();
    // Waits until the work is done; nothing to wait for where it ran at once.
    void join();

private:
    std::thread thread_;
};

// Hands an http(s) address to the user's browser: a new tab in a page, xdg-open on the desktop
// (started directly, never through a shell). Empty when handed over, otherwise why not.
std::string open_in_browser(const std::string& url);

// Called after a file of the data directory was replaced. In a page the data directory is copied
// to the browser's lasting storage; on the desktop the file is already on disk.
void data_dir_changed();

// Runs frame() about 60 times a second until it returns false. On the desktop this sleeps
// between frames (paced) or runs flat out; in a page the browser calls back once per screen
// refresh, and as many frames run as 60 Hz time has passed, so the game keeps its speed on a
// 120 Hz screen. In a page this never returns: the browser owns the loop.
void run_frame_loop(std::function<bool()> frame, bool paced);

// True in a browser page.
bool in_browser();

} // namespace engine::host
