#pragma once

#include <algorithm>

namespace velmaro {

// When a failed send is tried again: 2 s after the first failure, then twice as long after
// each further one, at most 10 minutes; a success starts over. Times are seconds on the
// caller's clock.
class retry_backoff {
public:
    static constexpr double first_delay = 2;
    static constexpr double longest_delay = 600;

    bool due(double now) const { return now >= next_at_; }
    double next_at() const { return next_at_; }
    double delay() const { return delay_; }

    void failed(double now) {
        delay_ = delay_ == 0 ? first_delay : std::min(delay_ * 2, longest_delay);
        next_at_ = now + delay_;
    }
    void succeeded() {
        delay_ = 0;
        next_at_ = 0;
    }

private:
    double delay_ = 0;
    double next_at_ = 0;
};

} // namespace velmaro
