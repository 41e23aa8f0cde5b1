/*
 * Kills and restarts score server processes while client threads submit runs, then tallies what
 * became of the runs that were accepted. Clients read the front's current port from a shared
 * atomic and add accepted runs to a list under a mutex, while the calling thread does the killing.
 * A stop flag then ends the clients, and after they are joined the function waits for the server
 * to report nothing pending and looks each run up. Judging the tally is left to the caller.
 */
#include "server/support/fault_run.hpp"

#include "game/replay/replay.hpp"
#include "server/support/recorded_runs.hpp"
#include "server/support/scores_process.hpp"

#include <atomic>
#include <chrono>
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

namespace server_test {

namespace {

using nlohmann::json;
using std::chrono::milliseconds;

constexpr int clients = 20;
constexpr auto submitting = std::chrono::seconds(8);
constexpr auto settling = std::chrono::seconds(90);
constexpr int kills_each = 3;
constexpr const char* lease_seconds = "2";

// One client's requests: none waits long, so a killed front is noticed at once.
std::optional<httplib::Result> ask(int port,
                                   const std::function<httplib::Result(httplib::Client&)>& f) {
    if (port == 0) {
        return std::nullopt;
    }
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(1, 0);
    c.set_read_timeout(5, 0);
    httplib::Result r = f(c);
    // Only a missing answer becomes nullopt; a reply with an error status is still returned as a
    // result.
    if (!r) {
        return std::nullopt;
    }
    return r;
}

// A submission the client saw answered with 202. One whose answer was lost in a kill is not
// recorded, so it is absent from the tally.
struct accepted_run {
    std::int64_t id = 0;
    int player = 0;
    bool forged = false;
};

} // namespace

fault_tally run_with_faults(const std::filesystem::path& dir,
                            const std::vector<std::string>& database, unsigned seed) {
    // The front gets no workers of its own, leaving the judging to the two worker processes. Its
    // limits are raised far up because the clients all share one address.
    std::vector<std::string> front_options = database;
    for (const char* o : {"--workers", "0", "--address-rate", "100000", "--address-burst", "100000",
                          "--run-rate", "100000", "--run-burst", "100000", "--register-rate",
                          "100000", "--register-burst", "100000"}) {
        front_options.emplace_back(o);
    }
    std::vector<std::string> worker_options = database;
    for (const char* o : {"--worker", "--workers", "2", "--lease-seconds", lease_seconds}) {
        worker_options.emplace_back(o);
    }
    auto front = std::make_unique<scores_process>(dir, front_options);
    std::array<std::unique_ptr<scores_process>, 2> workers{
        std::make_unique<scores_process>(dir, worker_options),
        std::make_unique<scores_process>(dir, worker_options)};
    // Clients load this afresh for each request, since a restarted front may listen on a different
    // port; 0 means the front is down.
    std::atomic<int> port{front->port()};
    std::atomic<bool> stop{false};

    const std::string played(player_run().begin(), player_run().end());
    const auto forged_bytes = edited_run([](velmaro::replay& r) { r.total += 7; });
    const std::string forged(forged_bytes.begin(), forged_bytes.end());

    std::mutex mutex;
    std::vector<accepted_run> accepted;
    std::vector<std::thread> threads;
    for (int n = 0; n < clients; ++n) {
        threads.emplace_back([&, n] {
            std::string token;
            while (token.empty() && !stop) {
                const auto r = ask(port, [&](httplib::Client& c) {
                    return c.Post("/v1/players",
                                  json{{"name", "client_" + std::to_string(n)}}.dump(),
                                  "application/json");
                });
                if (r && (*r)->status == 201) {
                    token = json::parse((*r)->body)["token"];
                } else if (r && (*r)->status == 409) {
                    return; // registered before a kill lost the answer: this client sits out
                } else {
                    std::this_thread::sleep_for(milliseconds(50));
                }
            }
            // If stop came before a token did, this loop ends without sending anything. Even turns
            // send the played run and odd ones the forged: 0 played, 1 forged, 2 played.
            for (int turn = 0; !stop; ++turn) {
                const bool forge = turn % 2 == 1;
                const auto r = ask(port, [&](httplib::Client& c) {
                    return c.Post("/v1/runs", {{"Authorization", "Bearer " + token}},
                                  forge ? forged : played, "application/octet-stream");
                });
                // A failed try still advances the turn: if the played run of turn 0 gets no 202,
                // the next request is the forged one of turn 1.
                if (!r || (*r)->status != 202) {
                    std::this_thread::sleep_for(milliseconds(50));
                    continue;
                }
                const auto id = json::parse((*r)->body)["run"].get<std::int64_t>();
                {
                    const std::lock_guard lock(mutex);
                    accepted.push_back({id, n, forge});
                }
                // Waits for the verdict (or the end) before the next.
                while (!stop) {
                    const auto s = ask(port, [&](httplib::Client& c) {
                        return c.Get("/v1/runs/" + std::to_string(id));
                    });
                    if (s && (*s)->status == 200 &&
                        json::parse((*s)->body)["status"] != "pending") {
                        break;
                    }
                    std::this_thread::sleep_for(milliseconds(30));
                }
            }
        });
    }

    fault_tally tally;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause_ms(300, 1200);
    const auto until = std::chrono::steady_clock::now() + submitting;
    // Even numbers hit the front and odd ones a worker, at most three times each. The time limit
    // is checked before the pause, so a last kill can land a little after it.
    for (int kill = 0; kill < 2 * kills_each && std::chrono::steady_clock::now() < until; ++kill) {
        std::this_thread::sleep_for(milliseconds(pause_ms(random)));
        if (kill % 2 == 0) {
            // Cleared before the kill so that clients stop dialling a dead port; the new port is
            // published only once the constructor has seen the front listening.
            port = 0;
            front->kill_hard();
            ++tally.front_kills;
            front = std::make_unique<scores_process>(dir, front_options);
            port = front->port();
        } else {
            auto& victim = workers[static_cast<std::size_t>(random() % workers.size())];
            victim->kill_hard();
            ++tally.worker_kills;
            victim = std::make_unique<scores_process>(dir, worker_options);
        }
    }
    std::this_thread::sleep_until(until);
    stop = true;
    // After the joins no other thread touches the list, so it is read below without the mutex.
    for (std::thread& t : threads) {
        t.join();
    }

    // Every accepted run settles, however it was left: claimed by a killed worker or not.
    const auto settled_by = std::chrono::steady_clock::now() + settling;
    while (std::chrono::steady_clock::now() < settled_by) {
        const auto h = ask(port, [](httplib::Client& c) { return c.Get("/v1/health"); });
        if (h && json::parse((*h)->body)["pending"] == 0) {
            break;
        }
        std::this_thread::sleep_for(milliseconds(100));
    }
    std::set<std::int64_t> seen;
    std::map<int, int> ranked_of;
    for (const accepted_run& a : accepted) {
        ++tally.accepted;
        // An id seen before makes insert report false: ids 4, 5, 5 give three accepted and one
        // repeated.
        if (!seen.insert(a.id).second) {
            ++tally.repeated;
        }
        const auto s = ask(
            port, [&](httplib::Client& c) { return c.Get("/v1/runs/" + std::to_string(a.id)); });
        // No answer, or one without a status, leaves this empty and lands in the pending count.
        const std::string status = s ? json::parse((*s)->body).value("status", "") : "";
        if (status == "ranked") {
            ++tally.ranked;
            ranked_of[a.player]++;
            tally.forged_ranked += a.forged ? 1 : 0;
        } else if (status == "refused") {
            ++tally.refused;
        } else {
            ++tally.pending;
        }
    }
    for (const auto& [who, count] : ranked_of) {
        // Counts players, not runs: one with three ranked runs adds 1, one with a single ranked
        // run adds 0.
        tally.players_ranked_twice += count > 1 ? 1 : 0;
    }
    return tally;
}

} // namespace server_test
