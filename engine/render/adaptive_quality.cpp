/*
 * Decides after each frame whether drawing should drop one quality level. Frame times go into the
 * ring samples_, and once enough time has passed since the last drop, their median over the last
 * second is held against the budget. The caller has to draw at the returned level and pass it back
 * in, because only the last level returned is kept here, for last_change().
 */
#include "engine/render/adaptive_quality.hpp"

#include "engine/platform.hpp"

#include <algorithm>
#include <sstream>

namespace engine::render {

namespace {

// Sums of frame times land a hair short of whole seconds; that is not a change too soon.
constexpr double clock_rounding_s = 1e-9;

} // namespace

std::optional<int> adaptive_quality::frame_done(double now_s, double frame_ms, int level) {
    samples_[next_] = {now_s, frame_ms};
    next_ = next_ + 1 == kept_frames ? 0 : next_ + 1;
    count_ = std::min(count_ + 1, kept_frames);
    if (!last_change_s_) {
        last_change_s_ = now_s;
    }
    if (!settings_.enabled || level <= min_quality_level ||
        now_s - *last_change_s_ + clock_rounding_s < seconds_between_changes) {
        return std::nullopt;
    }
    const double median = median_of_last_second(now_s);
    // Written as a negation so that a median that is not a number also leaves the level alone.
    if (!(median > settings_.budget_ms)) {
        return std::nullopt;
    }
    last_change_s_ = now_s;
    last_median_ms_ = median;
    last_level_ = level - 1;
    return last_level_;
}

double adaptive_quality::median_of_last_second(double now_s) const {
    std::array<double, kept_frames> recent{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        if (now_s - samples_[i].at_s <= window_seconds) {
            recent[n++] = samples_[i].ms;
        }
    }
    if (n == 0) {
        return 0;
    }
    // Takes the upper median without averaging: of 4 samples it is index 2, the third smallest.
    // Only that place has to be right, so a full sort is not needed.
    const auto middle = recent.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(recent.begin(), middle, recent.begin() + static_cast<std::ptrdiff_t>(n));
    return *middle;
}

std::string adaptive_quality::last_change() const {
    std::ostringstream out;
    out.precision(3);
    out << "Drawing quality lowered to " << last_level_
        << ": the median frame of the last second took " << last_median_ms_
        << " ms, over the budget of " << settings_.budget_ms << " ms";
    return out.str();
}

} // namespace engine::render
