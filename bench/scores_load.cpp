// The score server under load: CLIENTS players on loopback submit a real run, each waiting for
// its verdict before the next (or, with --rate, all of them together at that many runs a
// second), for SECONDS. Prints the verified runs a second and the time from submission to
// verdict (p50, p99), and checks that every accepted run got its verdict.
// Usage: scores_load PORT RUN.vrp [--clients N] [--seconds S] [--rate R]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <httplib.h>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using nlohmann::json;
using clock_type = std::chrono::steady_clock;

// Sleeping comes before each poll, so a measured time includes at least one such wait and is no
// finer than this step.
constexpr auto poll_every = std::chrono::milliseconds(20);
// Runs still pending this long after the end are counted as lost.
constexpr auto drain_wait = std::chrono::seconds(60);

// The defaults stand for any flag left out. A rate of 0 means closed loop: each client sends its
// next run as soon as the last one has its verdict.
struct options {
    int port = 0;
    std::string run;
    int clients = 200;
    int seconds = 60;
    double rate = 0;
};

// Reads argv[1] and argv[2] unchecked, so the caller must have made sure of both. A value that is
// not a number makes std::stoi or std::stod throw.
options parse(int argc, char** argv) {
    options o;
    o.port = std::stoi(argv[1]);
    o.run = argv[2];
    // Flags come in pairs of key and value; an unknown key is skipped with its value, and a last
    // key without a value is ignored.
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--clients") {
            o.clients = std::stoi(argv[i + 1]);
        } else if (key == "--seconds") {
            o.seconds = std::stoi(argv[i + 1]);
        } else if (key == "--rate") {
            o.rate = std::stod(argv[i + 1]);
        }
    }
    return o;
}

// Takes a copy because it sorts. The index is cut down to a whole one, with no interpolation: for
// 200 samples and p = 0.99, 0.99 * 199 = 197.01 picks v[197]. No samples give 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

} // namespace

// Runs one thread per client, each with its own connection and player, all adding to the tallies
// below. The exit code is 2 for bad usage, 1 when a run was lost or refused, otherwise 0.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: scores_load PORT RUN.vrp [--clients N] [--seconds S] "
                             "[--rate R]\n");
        return 2;
    }
    const options o = parse(argc, argv);
    std::ifstream in(o.run, std::ios::binary);
    // Read once, before the clock starts; all the threads then post the same bytes and none
    // changes them.
    const std::string run{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Guards the tallies below while the clients run. The summary reads them without it, which is
    // sound only after every thread is joined.
    std::mutex mutex;
    std::vector<double> latencies;
    int accepted = 0;
    int verified = 0;
    int refused = 0;
    int lost = 0;
    int unregistered = 0;
    std::map<int, int> turned_away; // by status, 0 for no answer
    const auto start = clock_type::now();
    const auto end = start + std::chrono::seconds(o.seconds);
    // Seconds between two submissions of one client: 200 clients at 50 runs a second gives 4 s
    // each. Client n starts n/clients of the way into it, so client 50 sends its first run 1 s
    // late.
    const auto gap = o.rate > 0 ? std::chrono::duration<double>(o.clients / o.rate)
                                : std::chrono::duration<double>(0);
    std::vector<std::thread> clients;
    for (int n = 0; n < o.clients; ++n) {
        // n is captured by value since the loop goes on changing it; everything else is shared by
        // reference and must outlive the threads.
        clients.emplace_back([&, n] {
            httplib::Client c("127.0.0.1", o.port);
            c.set_read_timeout(30, 0);
            c.set_keep_alive(true);
            // Names of this run's own, so runs on one database do not meet.
            const std::string name = "l" + std::to_string(n) + "_" + std::to_string(::getpid());
            const auto joined =
                c.Post("/v1/players", json{{"name", name}}.dump(), "application/json");
            // A client without a player has no token to submit with, so it is counted and its
            // thread ends, leaving fewer clients to make the load.
            if (!joined || joined->status != 201) {
                const std::lock_guard lock(mutex);
                ++unregistered;
                return;
            }
            const std::string auth =
                "Bearer " + json::parse(joined->body)["token"].get<std::string>();
            // Open loop: the clients' submissions spread evenly over the gap.
            auto next = clock_type::now() + std::chrono::duration_cast<clock_type::duration>(
                                                gap * (static_cast<double>(n) / o.clients));
            while (clock_type::now() < end) {
                // Returns at once when next has passed. With a gap of 0 that is every time; with a
                // rate, a client held up by a slow verdict sends straight away until it is back on
                // schedule.
                std::this_thread::sleep_until(next);
                next += std::chrono::duration_cast<clock_type::duration>(gap);
                const auto sent = clock_type::now();
                const auto r =
                    c.Post("/v1/runs", {{"Authorization", auth}}, run, "application/octet-stream");
                // 202 means the run was taken in and its verdict comes later. Any other answer is
                // tallied by status and the client goes on to its next submission.
                if (!r || r->status != 202) {
                    const std::lock_guard lock(mutex);
                    ++turned_away[r ? r->status : 0];
                    continue;
                }
                const std::string path =
                    "/v1/runs/" + std::to_string(json::parse(r->body)["run"].get<long>());
                std::string status = "pending";
                std::string reason;
                // A failed poll leaves the status pending and is simply tried again, until the
                // drain time is over.
                while (status == "pending" && clock_type::now() < end + drain_wait) {
                    std::this_thread::sleep_for(poll_every);
                    const auto s = c.Get(path);
                    if (s && s->status == 200) {
                        const json j = json::parse(s->body);
                        status = j["status"];
                        reason = j.value("reason", "");
                    }
                }
                const double seconds =
                    std::chrono::duration<double>(clock_type::now() - sent).count();
                // Taken only after the polling, so no client holds the lock while it waits on the
                // network.
                const std::lock_guard lock(mutex);
                ++accepted;
                if (status == "pending") {
                    ++lost;
                } else if (status == "ranked" || reason.find("not the player's best") == 0) {
                    // A run that was checked but did not beat the player's best counts too, since
                    // every client sends the same run again and again.
                    ++verified;
                    // The sleep above can carry a submission past the end; such a run is counted,
                    // but its time is kept out of the percentiles.
                    if (sent < end) {
                        latencies.push_back(seconds);
                    }
                } else {
                    ++refused;
                }
            }
        });
    }
    // The threads use this function's locals, so all must finish before the summary reads them.
    for (std::thread& t : clients) {
        t.join();
    }
    std::string away;
    for (const auto& [status, count] : turned_away) {
        // Each entry brings its own leading space, as in "turned away 3x no answer 5x 503".
        away += ' ';
        away += std::to_string(count);
        away += status == 0 ? "x no answer" : "x " + std::to_string(status);
    }
    const std::string rate =
        o.rate > 0 ? ", at " + std::to_string(static_cast<int>(o.rate)) + " a second" : "";
    std::printf("clients %d (%d not registered), %d s%s: accepted %d, verified %d (%.1f a "
                "second), refused %d, lost %d, turned away%s; submission to verdict p50 %.3f s, "
                "p99 %.3f s\n",
                o.clients, unregistered, o.seconds, rate.c_str(), accepted, verified,
                verified / static_cast<double>(o.seconds), refused, lost,
                away.empty() ? " none" : away.c_str(), percentile(latencies, 0.5),
                percentile(latencies, 0.99));
    // Submissions turned away and clients not registered show in the printed line but do not
    // change the exit code.
    return lost == 0 && refused == 0 ? 0 : 1;
}
