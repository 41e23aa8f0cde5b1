/*
 * Runs the online score client against a fake server that records requests and answers them only
 * when a test calls reply_next. The usual order is request, reply, one frame, then the checks,
 * because callbacks run in a frame and not at the moment of the reply. The first fixture reads
 * boards and replays. The second registers a player and sends runs, with a data directory that
 * outlives the world so that a restart can be played through.
 */
#include "engine/world.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "game/replay/replay_codec.hpp"
#include "support/scratch_dir.hpp"
#include "testbed/fake_score_server.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using velmaro::online_scores;
using velmaro::score_reply;

class OnlineScores : public ::testing::Test {
protected:
    // The setting is written before the client is created. With enabled false it is left unset
    // rather than set to 0, so that the default itself is tested. Without a server the client
    // falls back on its own address.
    online_scores& start(bool enabled, std::optional<std::string> server = std::nullopt) {
        if (enabled) {
            w.preferences().set_int(velmaro::online_enabled_key, 1);
        }
        auto& client = velmaro::create_online_scores(w, server_.factory(), std::move(server));
        w.run_frame();
        return client;
    }

    // The order matters: w is initialised from dir, so dir must come first. Members are destroyed
    // in reverse, so the world goes before the server whose factory its client was given.
    testbed::fake_score_server server_;
    std::filesystem::path dir = test_support::scratch_dir();
    engine::world w{{.data_dir = dir, .echo_log = false}};
};

TEST_F(OnlineScores, OffByDefaultSendsNothingAndWritesNothing) {
    online_scores& client = start(false);
    EXPECT_FALSE(client.enabled());
    // Being off still means answering: the board comes with an error and the replay without bytes.
    // A callback that never ran would leave its caller waiting, and fails here too.
    std::optional<velmaro::leaderboard_view> seen;
    client.request_top("Level0", [&](const velmaro::leaderboard_view& v) { seen = v; });
    bool replay_answered = false;
    client.request_replay("7", [&](auto bytes) { replay_answered = !bytes.has_value(); });
    w.run_frame();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->error, "the score server cannot be reached: ONLINE SCORES is off");
    EXPECT_TRUE(replay_answered);
    EXPECT_TRUE(server_.made_for().empty());
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(OnlineScores, TheBoardArrivesInALaterFrameFromTheTopRequest) {
    online_scores& client = start(true);
    std::optional<velmaro::leaderboard_view> seen;
    client.request_top("Level3", [&](const velmaro::leaderboard_view& v) { seen = v; });
    // The request leaves inside request_top, before another frame has run. It carries no token,
    // since reading a board needs no registered player.
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(server_.requests()[0].method, "GET");
    EXPECT_EQ(server_.requests()[0].path, "/v1/levels/Level3/top?limit=10");
    EXPECT_TRUE(server_.requests()[0].bearer_token.empty());
    ASSERT_EQ(server_.made_for().size(), 1u);
    EXPECT_EQ(server_.made_for()[0].origin(), "http://127.0.0.1:8787");

    server_.reply_next({200,
                        R"({"level":"Level3","runs":[)"
                        R"({"rank":1,"run":12,"player":4,"name":"ana","total":0,"frames":3100},)"
                        R"({"rank":2,"run":9,"player":2,"name":"bo","total":0,"frames":3300}]})",
                        ""});
    // The reply is in but the view is not: the callback runs from the next frame, not from within
    // reply_next.
    EXPECT_FALSE(seen);
    w.run_frame();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->error, "");
    EXPECT_EQ(seen->level, "Level3");
    ASSERT_EQ(seen->top.size(), 2u);
    EXPECT_EQ(seen->top[0].rank, 1);
    EXPECT_EQ(seen->top[0].name, "ana");
    EXPECT_EQ(seen->top[0].run_id, "12");
    // By time, a run's value is its frames, 3300, and not its total, which is 0 for both runs.
    EXPECT_EQ(seen->top[1].value(velmaro::replay_objective::time), 3300);
    EXPECT_FALSE(seen->own);
}

TEST_F(OnlineScores, FailuresReachTheViewAsText) {
    // Status 0 means there was no answer, and the third field then gives the reason. Otherwise the
    // body's own error text is used if it can be read, and the bare status if not. A 200 with an
    // unreadable body is therefore a failure as well.
    const struct {
        score_reply reply;
        std::string error;
    } cases[] = {
        {{0, "", "connection refused"}, "the score server cannot be reached: connection refused"},
        {{429, R"({"error":"too many requests; wait and try again"})", ""},
         "too many requests; wait and try again"},
        {{502, "<html>bad gateway</html>", ""}, "the score server answered 502"},
        {{200, "not json", ""}, "the score server answered 200"},
    };
    online_scores& client = start(true);
    // One client goes through all the cases, so a failed request must not keep the next from being
    // sent.
    for (const auto& c : cases) {
        std::optional<velmaro::leaderboard_view> seen;
        client.request_top("Level0", [&](const velmaro::leaderboard_view& v) { seen = v; });
        server_.reply_next(c.reply);
        w.run_frame();
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->error, c.error);
        EXPECT_TRUE(seen->top.empty());
    }
}

TEST_F(OnlineScores, ABadAddressOrLevelSendsNothing) {
    online_scores& client = start(true, "http://scores.example.org");
    // The fault is known as soon as the client exists; a request then only repeats it to its
    // caller.
    EXPECT_NE(client.server_fault().find("use https"), std::string::npos);
    std::optional<velmaro::leaderboard_view> seen;
    client.request_top("Level0", [&](const velmaro::leaderboard_view& v) { seen = v; });
    w.run_frame();
    ASSERT_TRUE(seen);
    EXPECT_NE(seen->error.find("use https"), std::string::npos);
    EXPECT_TRUE(server_.made_for().empty());
}

TEST_F(OnlineScores, AReplayIsFetchedByItsIdOnly) {
    online_scores& client = start(true);
    // The outer optional tells whether the callback has run, the inner one whether it brought
    // bytes. "Answered, but with nothing" is thus distinct from "not answered yet".
    std::optional<std::optional<std::vector<std::uint8_t>>> got;
    // Put into the path, this id would lead away from the runs to another part of the server, so
    // it is answered with nothing and never sent.
    client.request_replay("../players", [&](auto bytes) { got = bytes; });
    w.run_frame();
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got);
    EXPECT_TRUE(server_.requests().empty());

    got.reset();
    client.request_replay("12", [&](auto bytes) { got = bytes; });
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(server_.requests()[0].path, "/v1/runs/12/replay");
    // The length is given because the data holds a zero byte; without it the string would end
    // after "VRP".
    server_.reply_next({200, std::string("VRP\0\1", 5), ""});
    w.run_frame();
    ASSERT_TRUE(got && *got);
    EXPECT_EQ(**got, (std::vector<std::uint8_t>{'V', 'R', 'P', 0, 1}));
}

} // namespace

namespace {

using velmaro::score_request;

// Logs and files are searched for this very text, so it must be one that cannot turn up in them by
// chance.
constexpr const char* token = "c2VjcmV0LXRva2VuLW9mLXRoZS1wbGF5ZXI";

// A run of two frames, enough to be encoded, sent and decoded again. The level and the total are
// what the tests recognise it by.
velmaro::replay played_run(const std::string& level, std::int32_t total) {
    velmaro::replay r;
    r.simulation = "test";
    r.level = level;
    r.total = total;
    r.frames = 2;
    r.frame_seconds = 1.0f / 60;
    r.runs.push_back({2, {}});
    return r;
}

class OnlineRuns : public ::testing::Test {
protected:
    // A second call acts as a restart of the game: a new world on the same directory, while the
    // server keeps its record of requests. The client is set again because the old one went with
    // the old world.
    void open_world() {
        w = std::make_unique<engine::world>(
            engine::world_config{.data_dir = dir, .echo_log = false});
        w->preferences().set_int(velmaro::online_enabled_key, 1);
        client = &velmaro::create_online_scores(*w, server.factory());
        w->run_frame();
    }
    void SetUp() override { open_world(); }

    // Registers through the fake: 201 with the server's id and token.
    void registered() {
        // Success is reported as an empty text, so starting from an empty one would pass even if
        // the callback never ran.
        std::string error = "unanswered";
        client->register_player("Drifter_1", [&](const std::string& e) { error = e; });
        server.reply_next(
            {201, std::string(R"({"id":42,"name":"Drifter_1","token":")") + token + "\"}", ""});
        w->run_frame();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(error, "");
    }

    // Steps the game's clock by seconds, in frames of dt.
    void step(double seconds, float dt = 0.5f) {
        // Steps of 0.5 and 0.25 are exact in binary, so the frame count is too: 30 seconds at 0.5
        // are 60 frames. A dt such as 0.1 could round to a frame more or less.
        for (double t = 0; t < seconds; t += static_cast<double>(dt)) {
            w->run_frame(dt);
        }
    }

    // Counts the runs sent so far, answered or not, and leaves out the registration, which goes to
    // another path.
    std::size_t posts() const {
        std::size_t n = 0;
        for (const score_request& r : server.requests()) {
            n += r.path == "/v1/runs" ? 1 : 0;
        }
        return n;
    }

    testbed::fake_score_server server;
    std::filesystem::path dir = test_support::scratch_dir();
    std::unique_ptr<engine::world> w;
    online_scores* client = nullptr;
};

TEST_F(OnlineRuns, RegisteringKeepsTheTokenForItsOwnerAloneAndNeverLogsIt) {
    EXPECT_TRUE(client->needs_name());
    registered();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].path, "/v1/players");
    EXPECT_EQ(server.requests()[0].body, R"({"name":"Drifter_1"})");
    EXPECT_FALSE(client->needs_name());
    EXPECT_EQ(client->player_id(), "42");
    EXPECT_EQ(client->player_name(), "Drifter_1");

    const auto file = velmaro::score_account_path(dir);
    ASSERT_TRUE(std::filesystem::exists(file));
    // The mask keeps the read, write and execute bits of owner, group and others. Equality then
    // means that group and others have none.
    const auto perms = std::filesystem::status(file).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    for (const auto& entry : w->log().captured()) {
        EXPECT_EQ(entry.text.find(token), std::string::npos) << entry.text;
    }
    // Without the flush, preferences still in memory would escape the search of the files below.
    w->preferences().flush();
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir)) {
        // The account file is the one place where the token belongs.
        if (item.path() == file || !item.is_regular_file()) {
            continue;
        }
        std::ifstream in(item.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(text.find(token), std::string::npos) << item.path();
    }

    // The next start of the game is registered already.
    open_world();
    EXPECT_EQ(client->player_id(), "42");
    EXPECT_FALSE(client->needs_name());
}

TEST_F(OnlineRuns, ANameIsCheckedBeforeItIsSentAndTheServersRefusalIsShown) {
    // "drop table;" has 11 characters, so it passes the length rule and fails on its space and
    // semicolon alone.
    const struct {
        std::string name;
        std::optional<score_reply> answer; // none: not sent
        std::string error;
    } cases[] = {
        {"ab", std::nullopt, "a name has 3 to 16 characters, this one 2"},
        {"seventeen_chars_x", std::nullopt, "a name has 3 to 16 characters, this one 17"},
        {"drop table;", std::nullopt, "a name holds only letters, digits, '-' and '_'"},
        {"Taken", score_reply{409, R"({"error":"the name is taken"})", ""}, "the name is taken"},
        {"Offline", score_reply{0, "", "Connection"},
         "the score server cannot be reached: Connection"},
    };
    for (const auto& c : cases) {
        const std::size_t before = server.requests().size();
        std::string error = "unanswered";
        client->register_player(c.name, [&](const std::string& e) { error = e; });
        if (c.answer) {
            ASSERT_EQ(server.requests().size(), before + 1) << c.name;
            server.reply_next(*c.answer);
        } else {
            EXPECT_EQ(server.requests().size(), before) << c.name;
        }
        // A name refused without a request reaches its callback by the next frame too, just as a
        // server's answer does.
        w->run_frame();
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_TRUE(client->needs_name());
    }
    EXPECT_FALSE(std::filesystem::exists(velmaro::score_account_path(dir)));
}

TEST_F(OnlineRuns, RunsWaitForTheRegistrationThenGoWithTheToken) {
    // Queued before there is a player: half a minute passes without an attempt, and the run is
    // kept, not dropped.
    client->queue_best_run(played_run("Level0", 500));
    step(30);
    EXPECT_EQ(posts(), 0u);
    registered();
    w->run_frame();
    ASSERT_EQ(posts(), 1u);
    const score_request& sent = server.requests().back();
    EXPECT_EQ(sent.bearer_token, token);
    EXPECT_EQ(sent.content_type, "application/octet-stream");
    // The body is the encoded replay itself. Decoding it shows that what arrived is usable and is
    // the run that was queued.
    EXPECT_EQ(
        velmaro::decode_replay(
            std::span(reinterpret_cast<const std::uint8_t*>(sent.body.data()), sent.body.size()))
            .total,
        500);
    // The run leaves the queue when the server takes it in, although its status is still pending.
    server.reply_next({202, R"({"run":7,"status":"pending"})", ""});
    w->run_frame();
    EXPECT_EQ(client->queued_runs(), 0u);
    EXPECT_EQ(w->log().count("ONLINE SCORES: the Level0 run went to the server as run 7"), 1);
}

TEST_F(OnlineRuns, FailuresAreRetriedAfterADoublingDelayAndRefusalsDropTheRun) {
    registered();
    client->queue_best_run(played_run("Level2", 900));
    w->run_frame();
    ASSERT_EQ(posts(), 1u);
    // No answer, a 503 and a 429: tried again after 2, 4 and 8 seconds.
    const score_reply failures[] = {
        {0, "", "Connection"}, {503, R"({"error":"busy"})", ""}, {429, "", ""}};
    double delay = 2;
    // For the first failure, 1.5 seconds pass without a request, and another 0.5 brings the second
    // attempt. The next waits are 3.5 + 0.5 and 7.5 + 0.5. The run stays queued throughout.
    for (const auto& failure : failures) {
        server.reply_next(failure);
        w->run_frame(0.25f);
        const std::size_t before = posts();
        step(delay - 0.5, 0.25f);
        EXPECT_EQ(posts(), before) << failure.status;
        step(0.5, 0.25f);
        EXPECT_EQ(posts(), before + 1) << failure.status;
        EXPECT_EQ(client->queued_runs(), 1u);
        delay *= 2;
    }
    // Refused for good: the reason is logged, the run leaves the queue and is not sent again.
    server.reply_next({400, R"({"error":"the replay file is cut short"})", ""});
    w->run_frame();
    EXPECT_EQ(client->queued_runs(), 0u);
    EXPECT_EQ(
        w->log().count("ONLINE SCORES: the server refused the Level2 run: the replay file is cut "
                       "short",
                       engine::log_level::warning),
        1);
    const std::size_t sent = posts();
    // A hundred frames of 10 seconds each, far beyond any delay reached so far.
    step(1000, 10);
    EXPECT_EQ(posts(), sent);

    // The server answered: the delays start over.
    client->queue_best_run(played_run("Level3", 10));
    w->run_frame();
    // After waits of 2, 4 and 8 a delay carried on would be 16. A refusal is an answer as well, so
    // this new failure begins at 2 again.
    server.reply_next({500, "", ""});
    w->run_frame();
    EXPECT_EQ(client->backoff().delay(), 2);
}

TEST_F(OnlineRuns, TheQueueOutlivesAGameThatClosedBeforeSending) {
    registered();
    client->queue_best_run(played_run("Level5", 77));
    w->run_frame();
    ASSERT_EQ(posts(), 1u);
    const std::size_t before = posts();
    // The game closes with the run in flight; the next start sends it again.
    open_world();
    w->run_frame();
    // The server sees the same run twice, since the client that sent it first never learned
    // whether it had arrived.
    ASSERT_EQ(posts(), before + 1);
    EXPECT_EQ(client->queued_runs(), 1u);
    // Only the new request is waiting, so the reply below goes to the client that is still there.
    EXPECT_EQ(server.waiting(), 1u);
    server.reply_next({202, R"({"run":8,"status":"pending"})", ""});
    w->run_frame();
    EXPECT_EQ(client->queued_runs(), 0u);
}

TEST_F(OnlineRuns, AServerThatForgotThePlayerAsksForTheNameAgainAndKeepsTheRun) {
    registered();
    client->queue_best_run(played_run("Level0", 5));
    w->run_frame();
    // Unlike the 400 above, a 401 speaks against the player and not the run, so the run stays for
    // whoever registers next.
    server.reply_next({401, R"({"error":"the token is not a player's"})", ""});
    w->run_frame();
    EXPECT_TRUE(client->needs_name());
    EXPECT_EQ(client->queued_runs(), 1u);
}

TEST_F(OnlineRuns, OffTheRunIsNotQueued) {
    // open_world switched the scores on, so this is a switch-off during the game, not the default.
    // Even the queue's directory must not appear.
    client->set_enabled(false);
    client->queue_best_run(played_run("Level0", 5));
    EXPECT_EQ(client->queued_runs(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "online"));
}

} // namespace
