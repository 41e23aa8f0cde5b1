/*
 * Keeps the full-screen ads in two vectors that grow and shrink together: display_.full_screen
 * holds what is drawn, showing_ the countdown and callback at the same index. An ad leaves either
 * through tick() when its frames run out or through close_top(), and in both cases its callback
 * runs from a tick().
 */
#include "sdk/ad_screen.hpp"

#include "engine/world.hpp"

#include <algorithm>

namespace sdk {

void ad_screen::record_show(const std::string& network, const std::string& kind,
                            const std::string& detail) {
    world_->events().emit("ad", {{"network", network}, {"kind", kind}});
    log(network + " " + kind + " shown" + (detail.empty() ? "" : " (" + detail + ")"));
}

void ad_screen::present(const std::string& network, const std::string& kind, int frames,
                        closed_call on_closed) {
    // A length of 0 becomes 1, so the ad ends at the next tick.
    const int shown_frames = std::max(1, frames);
    display_.full_screen.push_back({network, kind, shown_frames});
    showing_.push_back({shown_frames, std::move(on_closed)});
    record_show(network, kind, "");
}

void ad_screen::post(std::function<void()> call) {
    posted_.push_back(std::move(call));
}

void ad_screen::log(const std::string& text) {
    world_->log().message("[sdk] " + text);
}

bool ad_screen::close_top(bool watched_to_end) {
    if (showing_.empty()) {
        return false;
    }
    const full_screen_view& top = display_.full_screen.back();
    log(top.network + " " + top.kind + (watched_to_end ? " closed" : " skipped"));
    if (showing_.back().on_closed) {
        // The callback is moved out before the pop below destroys its entry.
        post([call = std::move(showing_.back().on_closed), watched_to_end] {
            call(watched_to_end);
        });
    }
    showing_.pop_back();
    display_.full_screen.pop_back();
    return true;
}

void ad_screen::tick() {
    std::vector<std::function<void()>> due;
    // The swap empties posted_ first, so a call posted by a callback waits for the next tick
    // instead of growing the list being run.
    due.swap(posted_);
    for (std::size_t i = 0; i < showing_.size();) {
        display_.full_screen[i].frames_left = --showing_[i].frames_left;
        if (showing_[i].frames_left > 0) {
            ++i;
            continue;
        }
        log(display_.full_screen[i].network + " " + display_.full_screen[i].kind + " closed");
        if (showing_[i].on_closed) {
            due.push_back([call = std::move(showing_[i].on_closed)] { call(true); });
        }
        // Erasing moves the next ad to index i, so i stays; both vectors must lose the same index.
        showing_.erase(showing_.begin() + static_cast<std::ptrdiff_t>(i));
        display_.full_screen.erase(display_.full_screen.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Callbacks may show further ads; those count from the next tick.
    for (auto& call : due) {
        call();
    }
}

} // namespace sdk
