/*
 * Keeps one token bucket per key and refills it only when its key asks again, from the time passed
 * since, so no timer is needed.
 */
#include "server/rate_limiter.hpp"

#include <algorithm>

namespace server {

namespace {

// Sweeping is a walk over every bucket; once in a while is enough.
constexpr std::chrono::seconds sweep_every{30};
constexpr std::size_t sweep_above = 4096;

} // namespace

bool rate_limiter::allow(const std::string& key, clock::time_point now) {
    const std::lock_guard lock(mutex_);
    if (buckets_.size() > sweep_above && now - last_sweep_ > sweep_every) {
        forget_full(now);
    }
    auto [it, fresh] = buckets_.try_emplace(key, bucket{burst_, now});
    bucket& b = it->second;
    if (!fresh) {
        const double seconds = std::chrono::duration<double>(now - b.last).count();
        // At 2 tokens a second and a burst of 5, a bucket at 0.5 holds 2.5 after one second and
        // stops at 5 after three.
        b.tokens = std::min(burst_, b.tokens + std::max(0.0, seconds) * per_second_);
        b.last = now;
    }
    if (b.tokens < 1) {
        return false;
    }
    b.tokens -= 1;
    return true;
}

void rate_limiter::forget_full(clock::time_point now) {
    last_sweep_ = now;
    std::erase_if(buckets_, [&](const auto& entry) {
        const double seconds = std::chrono::duration<double>(now - entry.second.last).count();
        // A full bucket behaves like a new one, so forgetting it changes no answer.
        return entry.second.tokens + seconds * per_second_ >= burst_;
    });
}

} // namespace server
