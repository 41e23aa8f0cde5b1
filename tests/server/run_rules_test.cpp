// What a run must be before it is re-simulated at all: of an accepted identity, on one of the
// game's levels, and driven by a player in every frame.

#include "server/run_rules.hpp"
#include "support/case_name.hpp"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// One row of the table: the input of the run's last frame, the level it names, whether its
// identity is on the accepted list, and a fragment of the expected refusal.
struct rule_case {
    const char* name;
    engine::frame_input input;
    const char* level;
    bool identity_accepted;
    const char* refusal; // nullptr: none
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// rule_case; otherwise failures print the row as raw bytes.
void PrintTo(const rule_case& c, std::ostream* out) {
    *out << c.name;
}

// Throttle is the same in every frame, so frames differ just in the three marks of a driver that
// is not a player.
engine::frame_input driven(bool autopilot, bool keyboard, float reactive) {
    engine::frame_input in;
    in.autopilot = autopilot;
    in.keyboard_driver = keyboard;
    in.reactive_seconds = reactive;
    in.axes.throttle = 1;
    return in;
}

class RunRules : public ::testing::TestWithParam<rule_case> {};

TEST_P(RunRules, RefuseWhatCannotBeAPlayersRun) {
    const rule_case& c = GetParam();
    velmaro::replay run;
    run.level = c.level;
    // A player's frames, then one frame of the case's input.
    run.record(driven(false, false, 0));
    // The odd frame comes second on purpose: a rule that looked at the first frame alone would let
    // the driver cases through.
    run.record(c.input);
    server::accepted_identities accepted;
    if (c.identity_accepted) {
        // Taken from the run itself, so it matches by construction. Without it the list stays
        // empty and no identity can match.
        accepted.ids.push_back(server::identity_of(run));
    }
    const auto why = server::run_refusal(run, accepted);
    if (c.refusal == nullptr) {
        EXPECT_FALSE(why.has_value()) << *why;
    } else {
        // Stops the test here when there is no refusal, before the next line reads the optional.
        ASSERT_TRUE(why.has_value());
        EXPECT_NE(why->find(c.refusal), std::string::npos) << *why;
    }
}

// Each refused row breaks one rule and keeps the others. Level9 passes and Level10 does not, which
// pins the upper bound, and 0.2 reactive seconds are enough to refuse a run with both flags off.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunRules,
    ::testing::Values(rule_case{"a player's run", driven(false, false, 0), "Level9", true, nullptr},
                      rule_case{"a frame of the autopilot", driven(true, false, 0), "Level0", true,
                                "driven by the autopilot or a driver"},
                      rule_case{"a frame of the keyboard driver", driven(false, true, 0), "Level0",
                                true, "driven by the autopilot or a driver"},
                      rule_case{"a frame of the reactive driver", driven(false, false, 0.2f),
                                "Level0", true, "driven by the autopilot or a driver"},
                      rule_case{"another identity", driven(false, false, 0), "Level0", false,
                                "is not one this server accepts"},
                      rule_case{"the garage", driven(false, false, 0), "Garage", true,
                                "its level is not one of the game's"},
                      rule_case{"a level past the last", driven(false, false, 0), "Level10", true,
                                "its level is not one of the game's"}),
    test_support::named_by<&rule_case::name>());

} // namespace
