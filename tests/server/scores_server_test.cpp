// velmaro-scores end to end on 127.0.0.1: runs the game recorded, submitted over HTTP,
// re-simulated by the worker's child process, ranked or refused; and what a careless or
// hostile client sends.

#include "engine/child_process.hpp"
#include "game/replay/replay_codec.hpp"
#include "server/support/recorded_runs.hpp"
#include "server/support/refusals.hpp"
#include "server/support/scores_process.hpp"
#include "support/scratch_dir.hpp"

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using nlohmann::json;
using server_test::edited_run;

// Copies by range, so zero bytes in a replay are kept and do not end the string. The HTTP client
// takes and returns bodies as std::string.
std::string as_body(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A raw exchange on a socket: what was sent, then all the server answered until it closed or
// went quiet for `quiet`.
std::string exchange(int port, const std::string& request,
                     std::chrono::milliseconds quiet = std::chrono::milliseconds(3000)) {
    // A failed socket call is not checked by itself: connect then fails on the bad descriptor and
    // the exchange returns an empty answer.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port and address go into the structure in network byte order, hence htons and htonl.
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        // Empty text fails the callers' checks for a status line, so a server that is not there
        // shows up as a failed expectation.
        return "";
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // Split into whole seconds and the rest in microseconds, which must stay below one million:
    // 3000 ms gives 3 and 0, 1500 ms would give 1 and 500000.
    timeval wait{static_cast<time_t>(quiet.count() / 1000),
                 static_cast<suseconds_t>((quiet.count() % 1000) * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string answer;
    char buffer[4096];
    // Ends on 0, when the server closes, and on -1, when the receive timeout passes. The timeout
    // applies to each recv, so an answer arriving in pieces may take longer than `quiet` in total.
    // Just the n bytes received are appended.
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer;
}

// Gives every test its own server process and database. SetUp starts one with default options; a
// test that needs others calls start() again, which replaces that server. Helpers look the port up
// at each call, so they reach whichever server is current, but players and tokens from before a
// restart are gone.
class ScoresServer : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void start(std::vector<std::string> options) {
        // Ends the earlier server before dir_ moves on to a new directory. Assigning the new
        // process alone would leave both running for a while.
        server_.reset();
        dir_ = test_support::scratch_dir();
        options.insert(options.begin(), {"--sqlite", (dir_ / "scores.db").string()});
        server_ = std::make_unique<server_test::scores_process>(dir_, options);
    }
    // A new client for each call, bound to the port of the current server. One kept across start()
    // would still point at the old port.
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", server_->port());
        c.set_read_timeout(30, 0);
        return c;
    }
    // Registers a player: its id and token.
    std::pair<std::int64_t, std::string> join(const std::string& name) {
        const auto r =
            client().Post("/v1/players", json{{"name", name}}.dump(), "application/json");
        EXPECT_TRUE(r) << "no answer";
        EXPECT_EQ(r->status, 201) << r->body;
        const json j = json::parse(r->body);
        // The function returns a value, so the ASSERT macros, which return nothing, cannot be used
        // here. Throwing ends the test and shows the server's answer.
        if (!j.contains("token")) {
            throw std::runtime_error("registration refused: " + r->body);
        }
        return {j["id"].get<std::int64_t>(), j["token"].get<std::string>()};
    }
    // Hands back the raw result without checking it, since several tests expect a refusal status.
    httplib::Result submit(const std::string& token, const std::string& body) {
        return client().Post("/v1/runs", {{"Authorization", "Bearer " + token}}, body,
                             "application/octet-stream");
    }
    // Submits and waits for the verdict: the run's status as the API tells it.
    json settled(const std::string& token, const std::vector<std::uint8_t>& replay) {
        const auto r = submit(token, as_body(replay));
        EXPECT_TRUE(r);
        // 202 says the run was taken in, not that it was judged, so the verdict has to be fetched
        // from the run's own address below.
        EXPECT_EQ(r->status, 202) << r->body;
        const json accepted = json::parse(r->body);
        EXPECT_EQ(accepted["status"], "pending");
        httplib::Client c = client();
        const json state =
            server_test::settled_state(c, "/v1/runs/" + std::to_string(accepted["run"].get<int>()));
        // A missing status reads as "" and passes this check; callers compare the status they need
        // themselves. The server's error output is added because a run still pending is a problem
        // on its side.
        EXPECT_NE(state.value("status", ""), "pending") << server_->errors();
        return state;
    }

    std::filesystem::path dir_;
    // Held by pointer so that start() can end one server and launch another within a test.
    std::unique_ptr<server_test::scores_process> server_;
};

TEST_F(ScoresServer, APlayedRunIsRankedAndDownloadsAsAGhostTheGameDrivesAgain) {
    const auto [id, token] = join("Ann_1");
    const json state = settled(token, server_test::player_run());
    ASSERT_EQ(state["status"], "ranked") << state.dump();
    EXPECT_EQ(state["rank"], 1);
    // The id in the status answer ties the remaining checks together: the player's best must name
    // the same run, and its replay is downloaded by it.
    const auto run = state["run"].get<std::int64_t>();

    const json top = json::parse(client().Get("/v1/levels/Level0/top?limit=10")->body);
    ASSERT_EQ(top["runs"].size(), 1u) << top.dump();
    EXPECT_EQ(top["runs"][0]["name"], "Ann_1");
    EXPECT_EQ(top["runs"][0]["total"], velmaro::decode_replay(server_test::player_run()).total);
    const json best =
        json::parse(client().Get("/v1/levels/Level0/players/" + std::to_string(id))->body);
    EXPECT_EQ(best["best"]["rank"], 1) << best.dump();
    EXPECT_EQ(best["best"]["run"], run);

    const auto ghost = client().Get("/v1/runs/" + std::to_string(run) + "/replay");
    ASSERT_EQ(ghost->status, 200);
    // Byte for byte what was submitted: storing and sending must not re-encode the replay.
    EXPECT_EQ(ghost->body, as_body(server_test::player_run()));
    const auto file = dir_ / "ghost.vrp";
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // game opens it. Binary mode keeps the bytes unchanged.
    std::ofstream(file, std::ios::binary) << ghost->body;
    EXPECT_EQ(std::system((server_test::game_executable().string() + " --headless --replay " +
                           file.string() + " >/dev/null 2>&1")
                              .c_str()),
              0)
        << "the downloaded run drives to the total it claims";
}

TEST_F(ScoresServer, RunsThatProveNothingAreRefusedWithTheirReason) {
    // The helper needs just the port and the token, which is the second half of what join returns.
    server_test::expect_runs_that_prove_nothing_refused(server_->port(), join("Bob_2").second);
}

TEST_F(ScoresServer, BadRequestsGetAJsonErrorWithItsStatus) {
    // Refused registrations count against an address's rate too: this test sends many.
    start({"--register-rate", "1000", "--register-burst", "1000", "--read-timeout", "1"});
    struct bad {
        const char* method;
        const char* path;
        std::string body;
        int status;
    };
    // The limits 0 and 101 lie on either side of the accepted range. The twenty-digit run id does
    // not fit 64 bits and must give 404 like any unknown run, while run 7 and player 7 are well
    // formed but absent from a new database. The names "ab" and "seventeen_letters" have 2 and 17
    // characters, too short and too long.
    const std::vector<bad> cases{
        {"GET", "/nowhere", "", 404},
        {"GET", "/v1/levels/Level10/top", "", 404},
        {"GET", "/v1/levels/Level0/top?limit=0", "", 400},
        {"GET", "/v1/levels/Level0/top?limit=101", "", 400},
        {"GET", "/v1/levels/Level0/top?limit=ten", "", 400},
        {"GET", "/v1/runs/one", "", 404},
        {"GET", "/v1/runs/99999999999999999999", "", 404},
        {"GET", "/v1/runs/7", "", 404},
        {"GET", "/v1/runs/7/replay", "", 404},
        {"GET", "/v1/levels/Level0/players/7", "", 404},
        {"DELETE", "/v1/players", "", 405},
        {"POST", "/v1/health", "", 405},
        {"POST", "/v1/players", "not json", 400},
        {"POST", "/v1/players", R"({"name": 5})", 400},
        {"POST", "/v1/players", R"({"name": "Robert'); DROP TABLE players;--"})", 400},
        {"POST", "/v1/players", R"({"name": "<script>x</script>"})", 400},
        {"POST", "/v1/players", R"({"name": "ab"})", 400},
        {"POST", "/v1/players", R"({"name": "seventeen_letters"})", 400},
        {"POST", "/v1/players", R"({"name": "Zoë"})", 400},
    };
    for (const bad& c : cases) {
        // Built by hand so that one loop can send any method with any body.
        httplib::Request request;
        request.method = c.method;
        request.path = c.path;
        request.body = c.body;
        request.set_header("Content-Type", "application/json");
        const auto r = client().send(request);
        ASSERT_TRUE(r) << c.method << ' ' << c.path;
        EXPECT_EQ(r->status, c.status) << c.method << ' ' << c.path << ' ' << c.body;
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/json") << c.path;
        // With exceptions off, a body that is not JSON parses to a discarded value. That contains
        // nothing, so the expectation fails with the body shown and no exception cuts the loop
        // short.
        EXPECT_TRUE(json::parse(r->body, nullptr, false).contains("error")) << r->body;
    }
    // Also shows that registration still works after the SQL and script names above.
    join("Robert");
    const auto taken = client().Post("/v1/players", R"({"name":"ROBERT"})", "application/json");
    EXPECT_EQ(taken->status, 409) << "names are unique in any case";
    EXPECT_EQ(json::parse(client().Get("/v1/health")->body)["status"], "ok")
        << "the players' table is still there";

    // Sent over a raw socket because an HTTP client library would write a well-formed request
    // line.
    const std::string garbage = exchange(server_->port(), "HELLO\r\n\r\n");
    EXPECT_TRUE(garbage.starts_with("HTTP/1.1 400")) << garbage;
    const std::string no_version = exchange(server_->port(), "GET /v1/health\r\n\r\n");
    EXPECT_TRUE(no_version.starts_with("HTTP/1.1 400")) << no_version;
}

TEST_F(ScoresServer, BodiesPastTheLimitAndSlowBodiesAreCutOff) {
    start({"--max-body", "1000", "--read-timeout", "1"});
    const auto [id, token] = join("Cat_3");
    // One byte past the limit of 1000, the smallest body that must be refused.
    const auto big = submit(token, std::string(1001, 'x'));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413) << big->body;

    // A body that stops coming: the connection is dropped, and others are served meanwhile.
    std::string slow_answer;
    // Promises 100 bytes and sends 4, then waits. The 5 seconds of patience must outlast the
    // server's read timeout, or the exchange would give up before the 400 arrives.
    std::thread slow([&] {
        slow_answer = exchange(server_->port(),
                               "POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n"
                               "\r\n{\"na",
                               std::chrono::milliseconds(5000));
    });
    // Gives the slow request time to reach the server, while staying well short of its timeout, so
    // the health check below really runs beside it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // EXPECT and not ASSERT: returning early would destroy a thread that is still joinable, which
    // terminates the whole test program.
    EXPECT_EQ(client().Get("/v1/health")->status, 200);
    // The thread writes slow_answer, so it may be read only after this join.
    slow.join();
    EXPECT_TRUE(slow_answer.starts_with("HTTP/1.1 400")) << slow_answer;
}

TEST_F(ScoresServer, RunsPastAPlayersRateAreTurnedAwayAndCorsAnswersTheBrowsersOrigin) {
    // A burst of 2 with a refill this slow leaves no room for a third run while the test lasts.
    start({"--run-rate", "0.01", "--run-burst", "2", "--cors-origin", "http://game.example"});
    const auto [id, token] = join("Dee_4");
    const std::string cut(10, 'x');
    // Ten x's are no replay and get 400, yet they still use up the allowance: the third identical
    // request gets 429.
    EXPECT_EQ(submit(token, cut)->status, 400);
    EXPECT_EQ(submit(token, cut)->status, 400);
    const auto third = submit(token, cut);
    EXPECT_EQ(third->status, 429);
    EXPECT_FALSE(third->get_header_value("Retry-After").empty());

    httplib::Headers from_game{{"Origin", "http://game.example"}};
    const auto allowed = client().Get("/v1/health", from_game);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "http://game.example");
    // A foreign origin is still answered. It is the absent header that makes a browser keep the
    // answer from the page.
    const auto other = client().Get("/v1/health", {{"Origin", "http://elsewhere.example"}});
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
    // Browsers send this OPTIONS request, without a token, before a cross-origin POST that carries
    // Authorization. If the answer did not allow that header, the real submission would not be
    // sent.
    httplib::Request preflight;
    preflight.method = "OPTIONS";
    preflight.path = "/v1/runs";
    preflight.headers = from_game;
    const auto answer = client().send(preflight);
    EXPECT_EQ(answer->status, 204);
    EXPECT_NE(answer->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
              std::string::npos);
}

// Two servers on one port would split its connections between two databases.
TEST_F(ScoresServer, ASecondServerOnATakenPortEndsSayingSo) {
    const std::string address = "127.0.0.1:" + std::to_string(server_->port());
    // The second server has a database of its own, so the port is the one thing the two can
    // collide on. A server that did manage to listen would run on, and the time limit turns that
    // into timed_out instead of a hanging test.
    const engine::child_result second = engine::run_child(
        {.program = server_test::scores_executable(),
         .arguments = {"--listen", address, "--sqlite", (dir_ / "second.db").string()},
         .input = {},
         .time_limit = std::chrono::seconds(20)});
    ASSERT_TRUE(second.started) << second.failure;
    EXPECT_FALSE(second.timed_out) << "it listens beside the first";
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_NE(second.error_output.find("cannot listen on " + address + ": Address already in use"),
              std::string::npos)
        << second.error_output;
    // The failed start must not have disturbed the server that holds the port.
    EXPECT_EQ(client().Get("/v1/health")->status, 200);
}

} // namespace
