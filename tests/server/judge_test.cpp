// The worker's verdicts on real runs of Level0, each re-simulated by the built game in a child
// process.

#include "game/replay/replay_codec.hpp"
#include "server/judge.hpp"
#include "server/run_rules.hpp"
#include "server/support/recorded_runs.hpp"
#include "support/scratch_dir.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using server_test::edited_run;

// Returns a fresh value on every call, so a test can swap the game, tighten the limits or add
// identities without affecting another test.
server::judge_settings settings() {
    server::judge_settings s;
    s.game = server_test::game_executable();
    s.accepted.ids = {server::own_identity()};
    return s;
}

// Claims Level0 whatever the replay names, so in the "Garage" case the claim and the replay
// disagree and the refusal has to come from the replay's own level.
server::claimed_run claimed(std::vector<std::uint8_t> replay) {
    return {1, 1, "Level0", std::move(replay), 1};
}

TEST(Judge, APlayersRunThatReSimulatesToItsClaimIsRankedByItsDriftTotal) {
    const velmaro::replay run = velmaro::decode_replay(server_test::player_run());
    ASSERT_FALSE(run.driven_by_program());
    const auto v = server::judge(claimed(server_test::player_run()), settings());
    ASSERT_TRUE(v.has_value());
    EXPECT_TRUE(v->verified) << v->reason;
    // The total is widened to 64 bits before it is negated. With the sign turned, ascending order
    // puts more drift first: 900 becomes -900 and sorts ahead of -500.
    EXPECT_EQ(v->rank_value, -std::int64_t{run.total}) << "more drift ranks first";
}

TEST(Judge, RunsThatProveNothingAreRefusedWithTheReason) {
    struct refusal {
        const char* name;
        std::vector<std::uint8_t> replay;
        std::vector<std::string> extra_identities;
        // A fragment looked for inside the verdict's reason, not the whole text.
        const char* reason;
    };
    const std::vector<refusal> cases{
        {"a forged total",
         edited_run([](velmaro::replay& r) { r.total += 500; }),
         {},
         "its re-simulation scores"},
        {"the autopilot's run", server_test::autopilot_run(), {}, "driven by the autopilot"},
        {"another identity",
         edited_run([](velmaro::replay& r) { r.simulation = "velmaro-sim-9999999999999999"; }),
         {},
         "simulation identity \"velmaro-sim-9999999999999999\" is not one this server accepts"},
        // Accepted here, but the game this server runs cannot re-simulate that simulation's runs.
        {"an accepted identity the game cannot play",
         edited_run([](velmaro::replay& r) { r.simulation = "velmaro-sim-9999999999999999"; }),
         {"velmaro-sim-9999999999999999"},
         "recorded by \"velmaro-sim-9999999999999999\""},
        {"another level",
         edited_run([](velmaro::replay& r) { r.level = "Garage"; }),
         {},
         "its level is not one of the game's"},
        {"a run cut short of its result",
         edited_run([](velmaro::replay& r) {
             // The frame count and the one input run left agree on 600, so the refusal tested is
             // the unfinished level and not a mismatch between the counts.
             r.frames = 600;
             r.runs.resize(1);
             r.runs[0].frames = 600;
             r.total = 0;
         }),
         {},
         "does not complete the level"},
        {"a truncated file",
         std::vector<std::uint8_t>(server_test::player_run().begin(),
                                   server_test::player_run().begin() + 100),
         {},
         "replay: "},
    };
    for (const refusal& c : cases) {
        // Built anew for each case: an extra identity left over from one case would be accepted in
        // the next.
        server::judge_settings s = settings();
        for (const std::string& id : c.extra_identities) {
            s.accepted.ids.push_back(id);
        }
        const auto v = server::judge(claimed(c.replay), s);
        // A refusal is still a verdict, present with verified false. An empty result means that no
        // verdict was reached, and reading through it below would be undefined.
        ASSERT_TRUE(v.has_value()) << c.name;
        EXPECT_FALSE(v->verified) << c.name;
        EXPECT_NE(v->reason.find(c.reason), std::string::npos) << c.name << ": " << v->reason;
    }
}

TEST(Judge, AReSimulationPastItsLimitsIsRefusedAndAMissingGameLeavesTheRunPending) {
    const auto scratch = test_support::scratch_dir();
    server::judge_settings s = settings();
    // One second against the script's thirty leaves no doubt which ends first. The expected reason
    // quotes this limit, so the two change together.
    s.limits.wall = std::chrono::seconds(1);
    // A shell that sleeps stands in for a game that never ends.
    const auto sleeper = scratch / "sleeper";
    { std::ofstream(sleeper) << "#!/bin/sh\nsleep 30\n"; }
    // The stream creates the file without execute permission. The braces above have already closed
    // it, which matters because Linux refuses to execute a file still open for writing.
    std::filesystem::permissions(sleeper, std::filesystem::perms::owner_all);
    s.game = sleeper;
    auto v = server::judge(claimed(server_test::player_run()), s);
    ASSERT_TRUE(v.has_value());
    EXPECT_FALSE(v->verified);
    EXPECT_NE(v->reason.find("took more than 1 s"), std::string::npos) << v->reason;

    // With no game to start, nothing has been learned about the run, so the result must be empty.
    // A refusal here would blame the player for the server's setup.
    s.game = scratch / "no-such-game";
    v = server::judge(claimed(server_test::player_run()), s);
    EXPECT_FALSE(v.has_value()) << "not the run's fault: " << (v ? v->reason : "");
}

} // namespace
