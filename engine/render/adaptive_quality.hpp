#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace engine::render {

struct adaptive_quality_settings {
    bool enabled = true;
    // What a frame may take, in milliseconds: the player's choice, a 60 Hz frame unless set.
    double budget_ms = 1000.0 / 60.0;
};

// Lowers the drawing quality while frames run over the budget: when the median frame of the
// last second exceeds it, one step down, at most once every 5 s (the first 5 s after the start
// too, while the first scene settles). It never raises the quality again: that is the player's
// to choose.
class adaptive_quality {
public:
    static constexpr double window_seconds = 1;
    static constexpr double seconds_between_changes = 5;

    explicit adaptive_quality(adaptive_quality_settings settings) : settings_(settings) {}

    // A frame that ended at now_s seconds (any steady clock) and took frame_ms, drawn at level.
    // Returns the lower level to draw at from now on, or nothing.
    std::optional<int> frame_done(double now_s, double frame_ms, int level);
    // Says what the last change was and why, for the log.
    std::string last_change() const;

private:
    // Frames of the last second beyond this many are left out of its median.
    static constexpr std::size_t kept_frames = 512;

    struct sample {
        double at_s;
        double ms;
    };

    double median_of_last_second(double now_s) const;

    adaptive_quality_settings settings_;
    std::array<sample, kept_frames> samples_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
    std::optional<double> last_change_s_;
    double last_median_ms_ = 0;
    int last_level_ = 0;
};

} // namespace engine::render
