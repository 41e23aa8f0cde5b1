#include "content/track.hpp"
#include "game/progress/data_utility.hpp"
#include "level_run.hpp"
#include "support/case_name.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <string>

// Each level played by players of three reaction times on the car and drift upgrade the career
// owns there: the middle one scores the level's drift target with room to spare over its laps,
// and two of the three win its race. The targets and the opponents are set by these runs.
namespace content {
namespace {

using test::level_run;
using velmaro::GameStatus;
using velmaro::LevelType;

constexpr int level_frame_limit = 60 * 60 * 6;
constexpr std::array<float, 3> reactions{0.15f, 0.20f, 0.25f};
// The middle player's drift total over the laps, as a share of the target.
constexpr float target_room = 1.15f;
constexpr int wins_needed = 2;
constexpr int flags_needed = 8;

struct calibration_case {
    const char* level;
    int car;   // garage index
    int drift; // drift upgrade level
};

struct level_outcome {
    int total = 0;
    bool won = false; // finished first, every flag taken where the level has them
    int frames = 0;
};

level_outcome play(const calibration_case& c, float reaction) {
    level_run run(std::string("calibration_") + c.level + "_" +
                  std::to_string(static_cast<int>(reaction * 100)));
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
    // Out of reach, so a drift level runs all its laps and shows what they score.
    const int target = gm.target_Skid_Points;
    gm.target_Skid_Points = INT_MAX;
    level_outcome out;
    EXPECT_TRUE(run.run_until([&] { return run.ended() || ++out.frames > level_frame_limit; },
                              level_frame_limit + 1))
        << c.level;
    gm.target_Skid_Points = target;
    out.total = std::stoi(gm.Totalskid_text->value);
    out.won = gm.current_Level_Type != LevelType::SimpleDrift && gm.winNumber == 1 &&
              (gm.current_Level_Type != LevelType::flagCollection ||
               gm.flagCollected >= flags_needed);
    return out;
}

class ReactiveCalibration : public testing::TestWithParam<calibration_case> {};

TEST_P(ReactiveCalibration, TheMiddlePlayerScoresTheTargetWithRoomAndTwoOfThreeWin) {
    const calibration_case& c = GetParam();
    std::array<int, reactions.size()> totals{};
    int wins = 0;
    std::string table = std::string(c.level) + " car " + std::to_string(c.car) + " drift " +
                        std::to_string(c.drift);
    bool race = false;
    int target = 0;
    for (std::size_t i = 0; i < reactions.size(); ++i) {
        const level_outcome o = play(c, reactions[i]);
        totals[i] = o.total;
        wins += o.won ? 1 : 0;
        table += "  " + std::to_string(o.total) + (o.won ? " 1st" : " -") + " " +
                 std::to_string(o.frames) + "f";
    }
    {
        level_run probe(std::string("calibration_probe_") + c.level);
        probe.world().load_scene_now(c.level);
        target = probe.level().target_Skid_Points;
        race = probe.level().current_Level_Type != LevelType::SimpleDrift;
    }
    std::sort(totals.begin(), totals.end());
    const int middle = totals[1];
    std::printf("%s target %d\n", table.c_str(), target);
    EXPECT_GE(static_cast<float>(middle), target_room * static_cast<float>(target)) << table;
    if (race) {
        EXPECT_GE(wins, wins_needed) << table;
    }
}

// The car and upgrade the career owns on each level.
INSTANTIATE_TEST_SUITE_P(Levels, ReactiveCalibration,
                         testing::Values(calibration_case{"Level0", 0, 0},
                                         calibration_case{"Level1", 1, 0},
                                         calibration_case{"Level2", 1, 2},
                                         calibration_case{"Level3", 1, 2},
                                         calibration_case{"Level4", 2, 2},
                                         calibration_case{"Level5", 2, 2},
                                         calibration_case{"Level6", 3, 1},
                                         calibration_case{"Level7", 3, 2},
                                         calibration_case{"Level8", 3, 2},
                                         calibration_case{"Level9", 3, 2}),
                         [](const testing::TestParamInfo<calibration_case>& p) {
                             return std::string(p.param.level);
                         });

} // namespace
} // namespace content
