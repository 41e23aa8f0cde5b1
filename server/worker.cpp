/*
 * Takes pending runs from the store, has them judged and settles them, on a set of threads that
 * repeat this pass until stopped. The store is the only link between workers: its leases share out
 * the runs.
 */
#include "server/worker.hpp"

#include "server/clock.hpp"

#include <iostream>

namespace server {

bool work_once(score_store& store, const worker_settings& settings) {
    const std::optional<claimed_run> run = store.claim(unix_now(), settings.lease_seconds);
    if (!run) {
        return false;
    }
    // attempts counts this claim too: with a limit of 3, claims 1 to 3 are judged and the fourth
    // is refused unjudged.
    if (run->attempts > settings.most_attempts) {
        store.settle(run->id,
                     {false,
                      "its re-simulation did not finish in " +
                          std::to_string(settings.most_attempts) + " attempts",
                      0},
                     unix_now());
        return true;
    }
    const std::optional<verdict> v = judge(*run, settings.judging);
    if (!v) {
        // Left pending: its lease runs out and it is claimed again.
        std::cerr << "velmaro-scores: run " << run->id << " could not be re-simulated\n";
        return true;
    }
    // The result is ignored: false means that the run was already settled, perhaps by another
    // worker after this lease ended.
    store.settle(run->id, *v, unix_now());
    return true;
}

worker_pool::worker_pool(score_store& store, worker_settings settings, int threads)
    : store_(store), settings_(std::move(settings)) {
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { run(); });
    }
}

worker_pool::~worker_pool() {
    stop();
}

void worker_pool::wake() {
    idle_.notify_one();
}

void worker_pool::stop() {
    stopping_ = true;
    idle_.notify_all();
    for (std::thread& t : threads_) {
        // Lets stop() be called before the destructor calls it again.
        if (t.joinable()) {
            t.join();
        }
    }
}

void worker_pool::run() {
    while (!stopping_) {
        bool worked = false;
        try {
            worked = work_once(store_, settings_);
        } catch (const std::exception& e) {
            // An exception leaving a thread would end the process. worked stays false, so the
            // thread pauses before it tries again.
            std::cerr << "velmaro-scores: worker: " << e.what() << '\n';
        }
        if (!worked) {
            std::unique_lock lock(mutex_);
            idle_.wait_for(lock, settings_.idle_wait, [this] { return stopping_.load(); });
        }
    }
}

} // namespace server
