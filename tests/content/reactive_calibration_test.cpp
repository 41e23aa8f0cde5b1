#include "game/level_play/level_enums.hpp"
#include "game/progress/data_utility.hpp"
#include "level_run.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <string>

// Each level played by three players of the reactive driver's simple rules, reacting in 0.15,
// 0.20 and 0.25 s, on the car and drift upgrade the career owns there (fixed seed, headless):
// the middle total over the level's laps reaches the drift target with 15 % to spare, and two
// of the three cross the line before the opponent. On a flag level the middle player takes the
// flags the level needs, and two of the three win it: flags and the line first. The level
// files' targets, opponents' pace and flag places are set by these runs.
namespace content {
namespace {

using test::level_run;
using velmaro::LevelType;

constexpr int level_frame_limit = 60 * 60 * 6;
constexpr std::array<float, 3> reactions{0.15f, 0.20f, 0.25f};
constexpr float target_room = 1.15f; // the middle total over the target
constexpr int wins_needed = 2;

struct calibration_case {
    const char* level;
    int car;   // garage index
    int drift; // drift upgrade level
};

struct level_outcome {
    int total = 0;
    bool finished = false;
    bool first = false; // over the line before the opponent
    int flags = 0;
};

struct level_facts {
    int target = 0;
    bool race = false;
    bool flags = false;
};

level_outcome play(const calibration_case& c, float reaction, level_facts& facts) {
    level_run run(std::string("calibration_") + c.level + "_" +
                  std::to_string(static_cast<int>(reaction * 1000)));
    run.autopilot = false;
    run.reactive_seconds = reaction;
    run.world().load_scene_now(c.level);
    // The level has loaded its fresh save: the car and upgrade go in as bought.
    velmaro::Data_Utility::Current_Player = c.car;
    velmaro::Data_Utility::PlayerCurrentDrift = c.drift;
    EXPECT_TRUE(run.run_until([&] { return run.button_active("Tap_ToContinue"); }, 120));
    run.press("Tap_ToContinue");
    run.frame();
    velmaro::Data_Utility::Current_Player = 0;
    velmaro::Data_Utility::PlayerCurrentDrift = 0;
    auto& gm = run.level();
    facts = {gm.target_Skid_Points, gm.current_Level_Type != LevelType::SimpleDrift,
             gm.current_Level_Type == LevelType::flagCollection};
    // Out of reach, so a drift level runs all its laps and shows what they score.
    gm.target_Skid_Points = INT_MAX;
    level_outcome out;
    // A run still going after six minutes counts what it scored by then.
    out.finished = run.run_until([&] { return run.ended(); }, level_frame_limit);
    out.total = gm.drift_total();
    out.flags = gm.flagCollected;
    out.first = facts.race && gm.winNumber == 1;
    return out;
}

class ReactiveCalibration : public testing::TestWithParam<calibration_case> {};

TEST_P(ReactiveCalibration, TheMiddlePlayerReachesTheTargetWithRoomAndTwoOfThreeWin) {
    const calibration_case& c = GetParam();
    std::array<int, reactions.size()> totals{};
    std::array<int, reactions.size()> flags{};
    int wins = 0;
    level_facts facts;
    std::string row = c.level;
    for (std::size_t i = 0; i < reactions.size(); ++i) {
        const level_outcome o = play(c, reactions[i], facts);
        totals[i] = o.total;
        flags[i] = o.flags;
        // A flag level is won with its flags, not by the line alone.
        wins += o.first && (!facts.flags || o.flags >= velmaro::flags_needed) ? 1 : 0;
        row += "  " + std::to_string(o.total) + (facts.race ? (o.first ? " 1st" : " 2nd") : "") +
               (facts.flags ? " flags " + std::to_string(o.flags) : "") +
               (o.finished ? "" : " (unfinished)");
    }
    row += "  target " + std::to_string(facts.target);
    std::printf("%s\n", row.c_str());
    std::sort(totals.begin(), totals.end());
    EXPECT_GE(static_cast<float>(totals[1]), target_room * static_cast<float>(facts.target)) << row;
    if (facts.race) {
        EXPECT_GE(wins, wins_needed) << row;
    }
    if (facts.flags) {
        std::sort(flags.begin(), flags.end());
        EXPECT_GE(flags[1], velmaro::flags_needed) << row;
    }
}

// The car and upgrade the career (`./dev career`, this driver at 0.2 s) owns on each level: the
// Street Coupe from Level4, the GT Tourer with drift level 2 from Level7.
INSTANTIATE_TEST_SUITE_P(
    Levels, ReactiveCalibration,
    testing::Values(calibration_case{"Level0", 0, 0}, calibration_case{"Level1", 1, 0},
                    calibration_case{"Level2", 1, 2}, calibration_case{"Level3", 1, 2},
                    calibration_case{"Level4", 2, 2}, calibration_case{"Level5", 2, 2},
                    calibration_case{"Level6", 2, 2}, calibration_case{"Level7", 3, 2},
                    calibration_case{"Level8", 3, 2}, calibration_case{"Level9", 3, 2}),
    [](const testing::TestParamInfo<calibration_case>& p) { return std::string(p.param.level); });

} // namespace
} // namespace content
