// velmaro-scores: the leaderboard server. An HTTP front on SQLite (with its workers in the
// same process) or on PostgreSQL (fronts and --worker processes apart).

#include "server/http_front.hpp"
#include "server/server_options.hpp"
#include "server/store_factory.hpp"
#include "server/worker.hpp"

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>

namespace {

constexpr int exit_failed = 1;

// SIGINT and SIGTERM are waited for by one thread, which stops the server in an orderly way.
sigset_t stop_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

void wait_for_stop_signal() {
    const sigset_t set = stop_signals();
    int sig = 0;
    sigwait(&set, &sig);
}

} // namespace

int main(int argc, char** argv) {
    server::server_options o = server::parse_server_options(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    const sigset_t set = stop_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    try {
        const std::unique_ptr<server::score_store> store = server::open_store(o);
        server::worker_pool workers(*store, o.work, o.workers);
        if (o.worker_only) {
            std::cout << "velmaro-scores: " << o.workers << " workers" << std::endl;
            wait_for_stop_signal();
            return 0;
        }
        server::api handler(*store, o.api);
        handler.on_new_run([&workers] { workers.wake(); });
        server::http_front front(handler, o.http);
        const int port = front.bind();
        std::cout << "velmaro-scores: listening on " << o.http.host << ':' << port << " with "
                  << o.workers << " workers" << std::endl;
        // Left running when serve() ends by itself: the process ends with main.
        std::thread([&front] {
            wait_for_stop_signal();
            front.stop();
        }).detach();
        front.serve();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "velmaro-scores: " << e.what() << '\n';
        return exit_failed;
    }
}
