/*
 * Submits a table of unacceptable runs to a server and checks, through gtest, how each is turned
 * away. Some are rejected in the reply to the upload itself; others are accepted with 202 and must
 * be polled until their verdict is "refused". After the whole table the level's board is read to
 * confirm that none of them was ranked.
 */
#include "server/support/refusals.hpp"

#include "game/replay/replay_codec.hpp"
#include "server/support/recorded_runs.hpp"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace server_test {

namespace {

using nlohmann::json;

constexpr auto poll_interval = std::chrono::milliseconds(50);

enum class credential { own, wrong, none };

struct refusal {
    const char* name;
    std::vector<std::uint8_t> replay;
    credential token;
    // 202 for a run taken and judged later: then it must end refused with the reason.
    int status;
    // A fragment looked for inside the server's message, not the whole text.
    const char* reason;
};

// Builds the table anew on each call from the cached recordings. The cut file takes the first 200
// bytes, so the recorded run must be at least that long.
std::vector<refusal> refusals() {
    const std::vector<std::uint8_t>& whole = player_run();
    return {
        {"a forged total", edited_run([](velmaro::replay& r) { r.total *= 2; }), credential::own,
         202, "its re-simulation scores"},
        {"the autopilot's run", autopilot_run(), credential::own, 202, "driven by the autopilot"},
        {"a run with the driver's flag",
         edited_run([](velmaro::replay& r) { r.runs.back().input.keyboard_driver = true; }),
         credential::own, 202, "driven by the autopilot or a driver"},
        {"another identity",
         edited_run([](velmaro::replay& r) { r.simulation = "velmaro-sim-ffffffffffffffff"; }),
         credential::own, 202,
         "simulation identity \"velmaro-sim-ffffffffffffffff\" is not one this server accepts"},
        {"a cut file", {whole.begin(), whole.begin() + 200}, credential::own, 400, "replay: "},
        {"a wrong token", whole, credential::wrong, 401, "token"},
        {"no token", whole, credential::none, 401, "token"},
    };
}

} // namespace

// Asks at least once, even with a wait of zero. A state with no status field counts as settled,
// since only the word "pending" keeps the loop going; a missing answer is recorded as a test
// failure and ends the polling.
json settled_state(httplib::Client& client, const std::string& path, std::chrono::seconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    json state;
    do {
        const auto r = client.Get(path);
        if (!r) {
            ADD_FAILURE() << "no answer to GET " << path;
            return {};
        }
        state = json::parse(r->body);
        if (state.value("status", "") != "pending") {
            return state;
        }
        std::this_thread::sleep_for(poll_interval);
    } while (std::chrono::steady_clock::now() < until);
    return state;
}

void expect_runs_that_prove_nothing_refused(int port, const std::string& token) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30, 0);
    for (const refusal& c : refusals()) {
        httplib::Headers headers;
        if (c.token != credential::none) {
            headers.emplace("Authorization",
                            "Bearer " + (c.token == credential::wrong ? token + "0" : token));
        }
        const auto r =
            client.Post("/v1/runs", headers, std::string(c.replay.begin(), c.replay.end()),
                        "application/octet-stream");
        // The fatal checks return from this function, so a missing answer is never dereferenced
        // below. They also end the table: later cases and the board check are then not run.
        ASSERT_TRUE(r) << c.name << ": no answer";
        ASSERT_EQ(r->status, c.status) << c.name << ": " << r->body;
        const json answer = json::parse(r->body);
        if (c.status != 202) {
            EXPECT_NE(answer.value("error", "").find(c.reason), std::string::npos)
                << c.name << ": " << r->body;
            continue;
        }
        const json state =
            settled_state(client, "/v1/runs/" + std::to_string(answer["run"].get<int>()));
        EXPECT_EQ(state.value("status", ""), "refused") << c.name << ": " << state.dump();
        EXPECT_NE(state.value("reason", "").find(c.reason), std::string::npos)
            << c.name << ": " << state.dump();
    }
    // Holds only if the caller's server had no ranked Level0 run before the table was sent.
    const json top = json::parse(client.Get("/v1/levels/Level0/top")->body);
    EXPECT_TRUE(top["runs"].empty()) << top.dump();
}

} // namespace server_test
