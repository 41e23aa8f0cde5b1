#include "engine/world.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "support/scratch_dir.hpp"
#include "testbed/fake_score_server.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using velmaro::online_scores;
using velmaro::score_reply;

class OnlineScores : public ::testing::Test {
protected:
    online_scores& start(bool enabled, std::optional<std::string> server = std::nullopt) {
        if (enabled) {
            w.preferences().set_int(velmaro::online_enabled_key, 1);
        }
        auto& client = velmaro::create_online_scores(w, server_.factory(), std::move(server));
        w.run_frame();
        return client;
    }

    testbed::fake_score_server server_;
    std::filesystem::path dir = test_support::scratch_dir();
    engine::world w{{.data_dir = dir, .echo_log = false}};
};

TEST_F(OnlineScores, OffByDefaultSendsNothingAndWritesNothing) {
    online_scores& client = start(false);
    EXPECT_FALSE(client.enabled());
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
    EXPECT_FALSE(seen);
    w.run_frame();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->error, "");
    EXPECT_EQ(seen->level, "Level3");
    ASSERT_EQ(seen->top.size(), 2u);
    EXPECT_EQ(seen->top[0].rank, 1);
    EXPECT_EQ(seen->top[0].name, "ana");
    EXPECT_EQ(seen->top[0].run_id, "12");
    EXPECT_EQ(seen->top[1].value(velmaro::replay_objective::time), 3300);
    EXPECT_FALSE(seen->own);
}

TEST_F(OnlineScores, FailuresReachTheViewAsText) {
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
    std::optional<std::optional<std::vector<std::uint8_t>>> got;
    client.request_replay("../players", [&](auto bytes) { got = bytes; });
    w.run_frame();
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got);
    EXPECT_TRUE(server_.requests().empty());

    got.reset();
    client.request_replay("12", [&](auto bytes) { got = bytes; });
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(server_.requests()[0].path, "/v1/runs/12/replay");
    server_.reply_next({200, std::string("VRP\0\1", 5), ""});
    w.run_frame();
    ASSERT_TRUE(got && *got);
    EXPECT_EQ(**got, (std::vector<std::uint8_t>{'V', 'R', 'P', 0, 1}));
}

} // namespace
