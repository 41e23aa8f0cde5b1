#pragma once

#include "server/judge.hpp"
#include "server/store.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

struct worker_settings {
    judge_settings judging;
    // How long a claim holds: past it, a run whose worker died is claimed again.
    std::int64_t lease_seconds = 60;
    // A run claimed this often without a verdict is refused: it stops the workers.
    int most_attempts = 3;
    std::chrono::milliseconds idle_wait{100};
};

// One pass: claims a pending run, judges it and settles it. False when none was pending.
bool work_once(score_store& store, const worker_settings& settings);

// Threads that work through the pending runs until stopped; each re-simulates in a child
// process of its own.
class worker_pool {
public:
    worker_pool(score_store& store, worker_settings settings, int threads);
    ~worker_pool();
    worker_pool(const worker_pool&) = delete;
    worker_pool& operator=(const worker_pool&) = delete;

    // A run came in: an idle worker looks at once instead of at its next wait's end.
    void wake();
    void stop();

private:
    void run();

    score_store& store_;
    worker_settings settings_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<std::thread> threads_;
};

} // namespace server
