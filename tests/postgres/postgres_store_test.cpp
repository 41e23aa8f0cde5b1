// The scores on PostgreSQL: the rules every store keeps, migrations from several processes at
// once, and the server end to end with its HTTP front apart from two worker processes.

#include "fresh_database.hpp"
#include "game/replay/replay_codec.hpp"
#include "server/postgres_store.hpp"
#include "server/support/fault_run.hpp"
#include "server/support/recorded_runs.hpp"
#include "server/support/refusals.hpp"
#include "server/support/scores_process.hpp"
#include "server/support/store_rules.hpp"
#include "support/scratch_dir.hpp"

#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using server_test::StoreRules;

INSTANTIATE_TEST_SUITE_P(
    Postgres, StoreRules,
    ::testing::Values(server_test::store_maker{
        "postgres",
        [] { return std::make_unique<server::postgres_store>(postgres_test::fresh_database()); }}),
    [](const auto&) { return std::string("Postgres"); });

TEST(PostgresStore, StoresStartingAtOnceMigrateTheSchemaOnce) {
    const std::string db = postgres_test::fresh_database();
    std::vector<std::future<int>> opened;
    for (int i = 0; i < 4; ++i) {
        opened.push_back(std::async(
            std::launch::async, [&db] { return server::postgres_store(db, 1).schema_version(); }));
    }
    for (auto& f : opened) {
        EXPECT_EQ(f.get(), 1);
    }
}

TEST(PostgresScores, AFrontAndTwoWorkersRankAPlayedRunAndRefuseAForgedOne) {
    const auto dir = test_support::scratch_dir();
    const std::string db = postgres_test::fresh_database();
    server_test::scores_process front(dir, {"--postgres", db, "--workers", "0"});
    server_test::scores_process worker_a(dir, {"--postgres", db, "--worker", "--workers", "2"});
    server_test::scores_process worker_b(dir, {"--postgres", db, "--worker", "--workers", "2"});
    httplib::Client client("127.0.0.1", front.port());
    const auto joined = client.Post("/v1/players", R"({"name":"Pat"})", "application/json");
    ASSERT_EQ(joined->status, 201) << joined->body;
    const std::string token = json::parse(joined->body)["token"];
    const auto submit = [&](const std::vector<std::uint8_t>& replay) {
        const auto r =
            client.Post("/v1/runs", {{"Authorization", "Bearer " + token}},
                        std::string(replay.begin(), replay.end()), "application/octet-stream");
        EXPECT_EQ(r->status, 202) << r->body;
        return "/v1/runs/" + std::to_string(json::parse(r->body)["run"].get<int>());
    };
    const std::string played = submit(server_test::player_run());
    const std::string forged =
        submit(server_test::edited_run([](velmaro::replay& r) { r.total += 1; }));
    const json a = server_test::settled_state(client, played);
    const json b = server_test::settled_state(client, forged);
    EXPECT_EQ(a["status"], "ranked") << a.dump() << worker_a.errors() << worker_b.errors();
    EXPECT_EQ(a["rank"], 1);
    EXPECT_EQ(b["status"], "refused") << b.dump();
    EXPECT_NE(b.value("reason", "").find("its re-simulation scores"), std::string::npos);
    const auto ghost = client.Get(played + "/replay");
    EXPECT_EQ(ghost->body,
              std::string(server_test::player_run().begin(), server_test::player_run().end()));
}

TEST(PostgresScores, RunsThatProveNothingAreRefusedWithTheirReason) {
    const auto dir = test_support::scratch_dir();
    const std::string db = postgres_test::fresh_database();
    server_test::scores_process front(dir, {"--postgres", db, "--workers", "0"});
    server_test::scores_process worker(dir, {"--postgres", db, "--worker", "--workers", "2"});
    httplib::Client client("127.0.0.1", front.port());
    const auto joined = client.Post("/v1/players", R"({"name":"Quinn"})", "application/json");
    ASSERT_EQ(joined->status, 201) << joined->body;
    server_test::expect_runs_that_prove_nothing_refused(front.port(),
                                                        json::parse(joined->body)["token"]);
}

TEST(PostgresScores, KilledFrontsAndWorkersLoseNoAcceptedRun) {
    const auto t = server_test::run_with_faults(
        test_support::scratch_dir(), {"--postgres", postgres_test::fresh_database()}, 11);
    std::cout << "accepted " << t.accepted << ", ranked " << t.ranked << ", refused " << t.refused
              << ", pending " << t.pending << "; front killed " << t.front_kills
              << " times, a worker " << t.worker_kills << '\n';
    EXPECT_GT(t.accepted, 20);
    EXPECT_GE(t.front_kills, 2);
    EXPECT_GE(t.worker_kills, 2);
    EXPECT_EQ(t.pending, 0) << "lost";
    EXPECT_EQ(t.repeated, 0);
    EXPECT_EQ(t.ranked + t.refused, t.accepted);
    EXPECT_EQ(t.players_ranked_twice, 0);
    EXPECT_EQ(t.forged_ranked, 0);
    EXPECT_GT(t.ranked, 0);
}

} // namespace
