// velmaro-scores under SIGKILL: the HTTP front and the worker processes die at random moments
// while twenty clients submit, and no accepted run is lost or settled twice.

#include "server/support/fault_run.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <iostream>

namespace {

TEST(ScoresFaults, KilledFrontsAndWorkersLoseNoAcceptedRunOnSqlite) {
    const auto dir = test_support::scratch_dir();
    const auto t = server_test::run_with_faults(dir, {"--sqlite", (dir / "scores.db").string()}, 7);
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
