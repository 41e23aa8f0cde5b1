#pragma once

#include "engine/world_fwd.hpp"
#include "sdk/ad_display.hpp"

#include <functional>
#include <string>
#include <vector>

namespace sdk {

// The screen the stand-in networks share: what shows, the countdowns of full-screen ads, and
// callbacks held for a later frame so no result arrives inside the call that asked for it.
class ad_screen {
public:
    explicit ad_screen(engine::world& world) : world_(&world) {}

    // Records a shown ad as an `ad` event and a log line.
    void record_show(const std::string& network, const std::string& kind,
                     const std::string& detail);
    // What a full-screen ad does once it is gone: watched_to_end is false when the viewer
    // skipped it.
    using closed_call = std::function<void(bool watched_to_end)>;

    // Shows a full-screen ad for `frames` ticks (at least one); then on_closed runs.
    void present(const std::string& network, const std::string& kind, int frames,
                 closed_call on_closed);
    // Closes the topmost full-screen ad now, as its close or skip button does; its on_closed
    // runs at the next tick. False when none shows.
    bool close_top(bool watched_to_end);
    // Runs the call at the next tick.
    void post(std::function<void()> call);
    void log(const std::string& text);

    // One frame: counts the full-screen ads down and runs what is due.
    void tick();

    ad_display& display() { return display_; }
    const ad_display& display() const { return display_; }

private:
    struct showing {
        int frames_left;
        closed_call on_closed;
    };

    engine::world* world_;
    ad_display display_;
    std::vector<showing> showing_; // parallel to display_.full_screen
    std::vector<std::function<void()>> posted_;
};

} // namespace sdk
