#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// A token bucket per key (a player's token hash, an address): `burst` requests at once, then
// `per_second` on average. Safe to share between the server's threads.
class rate_limiter {
public:
    using clock = std::chrono::steady_clock;

    rate_limiter(double per_second, double burst) : per_second_(per_second), burst_(burst) {}

    // Takes one request from key's bucket; false when it is empty.
    bool allow(const std::string& key, clock::time_point now = clock::now());

private:
    struct bucket {
        double tokens = 0;
        clock::time_point last;
    };
    // Forgets the buckets that have filled up again, so the map holds only recent callers.
    void forget_full(clock::time_point now);

    double per_second_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, bucket> buckets_;
    clock::time_point last_sweep_;
};

} // namespace server
