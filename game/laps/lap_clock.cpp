/*
 * Turns world times into lap durations, ending one lap and opening the next at the same instant.
 */
#include "game/laps/lap_clock.hpp"

#include <algorithm>

namespace velmaro {

void lap_clock::start(double now) {
    lap_start_ = now;
    laps_.clear();
}

void lap_clock::lap_ended(double now) {
    if (!lap_start_) {
        return;
    }
    laps_.push_back(now - *lap_start_);
    // Started at 100, laps ended at 130 and 165 last 30 and 35.
    lap_start_ = now;
}

double lap_clock::current(double now) const {
    return lap_start_ ? std::max(0.0, now - *lap_start_) : 0.0;
}

std::optional<double> lap_clock::best() const {
    if (laps_.empty()) {
        return std::nullopt;
    }
    return *std::min_element(laps_.begin(), laps_.end());
}

} // namespace velmaro
