#include "content/level_run.hpp"
#include "engine/events.hpp"
#include "engine/files.hpp"
#include "game/laps/lap_system.hpp"
#include "game/progress/data_utility.hpp"
#include "game/progress/player_data_reader.hpp"
#include "game/replay/replay_files.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

// The respawn dialogue open when the deciding lap ends: the lap decides as if the car drove
// on, the dialogue closes, and nothing pressed during the completion's run-out changes the
// result, which is paid and saved.
namespace content {
namespace {

using test::level_run;
using velmaro::Data_Utility;
using velmaro::GameStatus;
using velmaro::Lap_System;

constexpr int level_frame_limit = 60 * 60 * 4;
// Checkpoints before the line on the last lap at which the player calls up the respawn.
constexpr int checkpoints_before_line = 3;

Lap_System& player_laps(level_run& run) {
    return *run.level().current_car->get<Lap_System>();
}

// Drives with the autopilot to a few checkpoints before the deciding line and calls up the
// respawn there.
void respawn_before_the_line(level_run& run, const std::string& scene) {
    run.start_level(scene);
    auto& gm = run.level();
    ASSERT_TRUE(run.run_until(
        [&] {
            return player_laps(run).laps_completed() == gm.total_Laps - 1 &&
                   Lap_System::player_Position >= gm.total_Positions - checkpoints_before_line;
        },
        level_frame_limit))
        << scene;
    run.press("respawn_vehicle");
    run.frame();
    ASSERT_EQ(gm.current_Status, GameStatus::Game_Revive) << scene;
}

struct run_out_case {
    const char* scene;
    // What the player presses while the run-out lasts.
    const char* presses;
};

class ResultRunOut : public ::testing::TestWithParam<run_out_case> {};

TEST_P(ResultRunOut, TheDecidingLapEndClosesTheRespawnDialogueAndTheCompletionIsPaid) {
    const run_out_case c = GetParam();
    level_run run(std::string("run_out_") + c.scene + c.presses);
    std::vector<std::string> results;
    run.world().events().set_sink(
        [&](std::string_view event, std::initializer_list<engine::event_field> fields) {
            for (const auto& f : fields) {
                const auto* status = std::get_if<std::string_view>(&f.value);
                if (event == "state" && status != nullptr &&
                    (*status == "Game_Complete" || *status == "Game_Failed")) {
                    results.emplace_back(*status);
                }
            }
        });
    respawn_before_the_line(run, c.scene);
    auto& gm = run.level();
    const auto called_up = run.world().frame_count();
    ASSERT_TRUE(run.run_until([&] { return !results.empty(); }, level_frame_limit));
    EXPECT_EQ(results, std::vector<std::string>{"Game_Complete"})
        << c.scene << ": the line crossed with the dialogue open decides as if driving on";
    EXPECT_GT(run.world().frame_count(), called_up + 1) << "the car drove on to the line";
    const std::int32_t total = gm.drift_total();
    const std::int32_t cash_before = Data_Utility::Total_Cash;
    run.frame();
    EXPECT_FALSE(gm.respawnDialogue->active_self()) << c.scene;
    for (const char* button :
         {"Revive_chance", "close_respawn_dialogue", "watch_videoTo_Revice", "respawn_vehicle",
          "onPauseClick", "onResumeClick", "onRestartClick"}) {
        EXPECT_FALSE(run.reachable(button)) << c.scene << ": " << button;
    }

    // The presses reach the operations directly, as a scene control bound to them would.
    if (std::string(c.presses) == "respawn") {
        gm.Revive_chance();
        gm.close_respawn_dialogue();
        gm.watch_videoTo_Revice();
        gm.grant_revive_reward();
        gm.respawn_vehicle();
    } else if (std::string(c.presses) == "pause") {
        run.back_key();
        run.frame();
        gm.onPauseClick();
        run.frame();
        gm.onResumeClick();
    } else {
        gm.onPauseClick();
        gm.onRestartClick();
        gm.onRestartLevel();
        gm.onMenuClick();
    }
    EXPECT_EQ(gm.current_Status, GameStatus::Halt) << c.scene << " " << c.presses;
    ASSERT_TRUE(run.run_until([&] { return gm.completeDialogue->active_self(); }, 200))
        << c.scene << " " << c.presses;
    EXPECT_EQ(Data_Utility::Total_Cash, cash_before + total) << c.scene << " " << c.presses;
    EXPECT_FALSE(gm.respawnDialogue->active_self());
    EXPECT_FALSE(gm.pauseDialogue->active_self());
    EXPECT_EQ(gm.restarts(), 0);
    EXPECT_TRUE(std::filesystem::exists(velmaro::last_replay_path(run.data_dir(), c.scene)));
    const velmaro::player_data saved = velmaro::decode_player_data(
        engine::read_file(run.data_dir() / "Velmaro.dat", velmaro::max_save_file_bytes));
    EXPECT_EQ(saved.t_C, cash_before + total) << c.scene << " " << c.presses << ": saved";
    const int next_level = std::stoi(std::string(c.scene).substr(5)) + 1;
    ASSERT_GT(saved.lev.size(), static_cast<std::size_t>(next_level));
    EXPECT_EQ(saved.lev[static_cast<std::size_t>(next_level)], 1) << "the next level unlocked";
}

// Level1 races an opponent, Level2 is a drift level.
INSTANTIATE_TEST_SUITE_P(
    Levels, ResultRunOut,
    ::testing::Values(run_out_case{"Level1", "respawn"}, run_out_case{"Level2", "respawn"},
                      run_out_case{"Level2", "pause"}, run_out_case{"Level2", "restart"}),
    [](const auto& p) { return std::string(p.param.scene) + "_" + p.param.presses; });

} // namespace
} // namespace content
