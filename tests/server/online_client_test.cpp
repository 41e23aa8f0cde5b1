// The game's online scores against a real velmaro-scores on 127.0.0.1: the game registers,
// plays Level0 as a player does, queues and sends its best run through the desktop transport;
// the server re-simulates and ranks it, and the game reads the board and downloads the run.

#include "engine/files.hpp"
#include "engine/world.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "game/replay/replay_codec.hpp"
#include "game/replay/replay_files.hpp"
#include "sdk/http_score_transport.hpp"
#include "server/support/recorded_runs.hpp"
#include "server/support/scores_process.hpp"
#include "support/scratch_dir.hpp"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto answer_wait = 30s;
// The worker re-simulates the run in a process of the debug build.
constexpr auto rank_wait = 180s;
constexpr auto frame_pause = 5ms;
constexpr auto ask_pause = 250ms;

// Runs frames until done() holds or the wait runs out: the transport answers on its own
// thread, in wall time.
bool step_until(engine::world& w, const std::function<bool()>& done, std::chrono::seconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        w.run_frame();
        std::this_thread::sleep_for(frame_pause);
    }
    return true;
}

std::string registered_as(engine::world& w, velmaro::online_scores& online,
                          const std::string& name) {
    std::string error = "unanswered";
    online.register_player(name, [&](const std::string& e) { error = e; });
    step_until(
        w, [&] { return error != "unanswered"; }, answer_wait);
    return error;
}

TEST(OnlineScoresEndToEnd, TheGameRegistersSendsItsPlayedBestRunAndFetchesItAsAGhost) {
    const fs::path dir = test_support::scratch_dir();
    server_test::scores_process server(dir, {"--sqlite", (dir / "scores.db").string()});
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port());
    const fs::path data = dir / "player";

    {
        // First use: the switch goes on, the name is asked for and taken.
        engine::world w({.data_dir = data, .echo_log = false});
        auto& online = velmaro::create_online_scores(w, sdk::http_score_transports(), url);
        w.run_frame();
        online.set_enabled(true);
        ASSERT_TRUE(online.needs_name());
        ASSERT_EQ(registered_as(w, online, "e2e-driver"), "");
        EXPECT_TRUE(online.registered());
    }
    {
        // Another player may not take it in other letters' case; the refusal is the server's.
        engine::world w({.data_dir = dir / "rival", .echo_log = false});
        auto& online = velmaro::create_online_scores(w, sdk::http_score_transports(), url);
        w.run_frame();
        online.set_enabled(true);
        EXPECT_EQ(registered_as(w, online, "E2E-Driver"), "the name is taken");
        EXPECT_FALSE(online.registered());
    }

    // The game itself plays Level0 to its end, driven by a player's input line by line; the
    // run it keeps as the level's best joins the queue and goes while the game runs on.
    const std::string play = "python3 " + std::string(VELMARO_TEST_FIXTURES) +
                             "/server/record_level0.py " + server_test::game_executable().string() +
                             " " + data.string() + " --scores-server " + url;
    ASSERT_EQ(std::system(play.c_str()), 0) << play;
    // The game queued it (whether it was sent before the game closed depends on the machine).
    EXPECT_TRUE(fs::is_directory(data / "online" / "queue"));
    const std::vector<std::uint8_t> played = engine::read_file(
        velmaro::best_replay_path(data, "Level0"), velmaro::most_replay_file_bytes);

    // The next start sends what the last one left (if it closed first), then reads the board.
    engine::world w({.data_dir = data, .echo_log = false});
    auto& online = velmaro::create_online_scores(w, sdk::http_score_transports(), url);
    w.run_frame();
    ASSERT_TRUE(online.registered());
    ASSERT_TRUE(step_until(
        w, [&] { return online.queued_runs() == 0; }, answer_wait));

    // Pending until the worker has driven it again.
    std::optional<velmaro::leaderboard_view> board;
    const auto until = std::chrono::steady_clock::now() + rank_wait;
    while (!(board && board->own) && std::chrono::steady_clock::now() < until) {
        board.reset();
        online.request_top("Level0", [&](const velmaro::leaderboard_view& v) { board = v; });
        ASSERT_TRUE(step_until(
            w, [&] { return board.has_value(); }, answer_wait));
        std::this_thread::sleep_for(ask_pause);
    }
    ASSERT_TRUE(board && board->own) << "never ranked: " << server.errors();
    EXPECT_EQ(board->error, "");
    ASSERT_EQ(board->top.size(), 1u);
    const velmaro::leaderboard_row& own = *board->own;
    EXPECT_EQ(own.rank, 1);
    EXPECT_EQ(own.name, "e2e-driver");
    EXPECT_EQ(own.total, velmaro::decode_replay(played).total);
    EXPECT_EQ(board->top[0].run_id, own.run_id);

    std::optional<std::optional<std::vector<std::uint8_t>>> ghost;
    online.request_replay(own.run_id, [&](auto bytes) { ghost = std::move(bytes); });
    ASSERT_TRUE(step_until(
        w, [&] { return ghost.has_value(); }, answer_wait));
    ASSERT_TRUE(*ghost);
    EXPECT_EQ(**ghost, played);
}

} // namespace
