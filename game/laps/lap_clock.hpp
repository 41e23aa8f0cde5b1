#pragma once

#include <optional>
#include <vector>

namespace velmaro {

// The player's lap times in game time: the clock starts at the tap to continue and reads the
// world's scaled time, so it stands still while the level is paused and a replay of the run,
// which drives the same frames at the same scales, gives the same times.
class lap_clock {
public:
    // The first lap, or the first again after a restart in place, starts now.
    void start(double now);
    void lap_ended(double now);
    bool running() const { return lap_start_.has_value(); }
    // Seconds into the lap under way; 0 before the start.
    double current(double now) const;
    const std::vector<double>& laps() const { return laps_; }
    std::optional<double> best() const;

private:
    std::optional<double> lap_start_;
    std::vector<double> laps_;
};

} // namespace velmaro
