#include "content/ghost/replay_world.hpp"
#include "content/level_run.hpp"
#include "content/ui/result_sheet.hpp"
#include "game/laps/lap_system.hpp"
#include "game/platform/vehicle_surface.hpp"
#include "game/replay/replay_files.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

// The result dialogues teach: what was reached against what the level asks, the laps' times,
// the cash; and the lap clock runs in game time.
namespace content {
namespace {

using test::level_run;

constexpr int level_frame_limit = 60 * 60 * 4;

TEST(ResultLines, Captions) {
    EXPECT_EQ(time_caption(0), "0:00.00");
    EXPECT_EQ(time_caption(43.214), "0:43.21");
    EXPECT_EQ(time_caption(59.996), "1:00.00") << "rounded hundredths carry into the minute";
    EXPECT_EQ(time_caption(125.5), "2:05.50");
    EXPECT_EQ(time_caption(0.07), "0:00.07");
    EXPECT_EQ(time_caption(-3), "0:00.00") << "no time before the start";
    EXPECT_EQ(time_caption(6000.0), "100:00.00") << "minutes grow a digit";
    EXPECT_EQ(against_target(1379, 1500), "1,379 / 1,500");
    EXPECT_EQ(against_target(0, 800), "0 / 800");
    EXPECT_EQ(flags_caption(9, 12, 8), "9 / 12 (8 needed)");
    EXPECT_EQ(place_and_gap(1, 2.4), "1ST, 2.40 s ahead");
    EXPECT_EQ(place_and_gap(2, -1.3), "2ND, 1.30 s behind");
    EXPECT_EQ(place_and_gap(2, std::nullopt), "2ND");
    EXPECT_EQ(laps_caption({43.21, 45.02}), "0:43.21   0:45.02");
    EXPECT_EQ(laps_caption({}), "-");
    EXPECT_EQ(cash_caption(1379), "+1,379");
    EXPECT_EQ(cash_caption(0), "+0");
}

const engine::game_object* named_below(const engine::game_object& o, const std::string& name) {
    for (const engine::game_object* c : o.children()) {
        if (c->name() == name) {
            return c;
        }
        if (const engine::game_object* deeper = named_below(*c, name)) {
            return deeper;
        }
    }
    return nullptr;
}

std::set<std::string> lines_of(const engine::game_object& dialogue) {
    std::set<std::string> out;
    for (const char* line : {"result drift", "result place", "result flags", "result laps",
                             "result best lap", "result cash"}) {
        if (named_below(dialogue, line) != nullptr) {
            out.insert(line);
        }
    }
    return out;
}

struct lines_case {
    const char* scene;
    std::set<std::string> lines;
};

// A drift level has no race and no flags to tell of; a race has its place; a flag hunt both.
TEST(ResultLines, OnlyTheLinesThatApplyToTheLevel) {
    const std::set<std::string> common{"result drift", "result laps", "result best lap",
                                       "result cash"};
    auto with = [&](std::initializer_list<const char*> more) {
        std::set<std::string> s = common;
        s.insert(more.begin(), more.end());
        return s;
    };
    const lines_case cases[] = {{"Level0", common},
                                {"Level1", with({"result place"})},
                                {"Level2", with({"result place", "result flags"})}};
    for (const auto& c : cases) {
        level_run run(std::string("result_lines_") + c.scene);
        run.world().load_scene_now(c.scene);
        run.frame();
        EXPECT_EQ(lines_of(*run.level().completeDialogue), c.lines) << c.scene << " complete";
        EXPECT_EQ(lines_of(*run.level().failedDialogue), c.lines) << c.scene << " failed";
    }
}

std::string figure(const velmaro::Game_Manager::object_ref& dialogue, const std::string& line) {
    const engine::game_object* o = named_below(*dialogue, line + " figure");
    return o != nullptr ? o->get<engine::text>()->value : "<no " + line + ">";
}

// A race the player wins: the place and the gap at the line come on the complete dialogue, and
// the opponent is behind by as long as it took to reach where the player crossed.
TEST(ResultLines, ARaceWonTellsThePlaceTheGapAndTheLaps) {
    level_run run("result_race");
    run.start_level("Level1");
    // Held at the start for five seconds, the opponent trails all race.
    auto& opponent = *run.level().oppo_vehicles1->get<velmaro::vehicle_surface>();
    ASSERT_TRUE(run.run_until([&] { return opponent.engine_running(); }, 120));
    opponent.toggle_engine();
    ASSERT_TRUE(run.run_until([] { return false; }, 60 * 5) == false);
    opponent.toggle_engine();
    ASSERT_TRUE(run.run_until([&] { return run.level().completeDialogue->active_self(); },
                              level_frame_limit));
    run.frame();
    const auto& gm = run.level();
    const std::string place = figure(gm.completeDialogue, "result place");
    EXPECT_EQ(place.rfind("1ST, ", 0), 0u) << place;
    EXPECT_NE(place.find(" s ahead"), std::string::npos) << place;
    ASSERT_EQ(gm.lap_times().laps().size(), 2u);
    EXPECT_EQ(figure(gm.completeDialogue, "result laps"), laps_caption(gm.lap_times().laps()));
    EXPECT_EQ(figure(gm.completeDialogue, "result best lap"), time_caption(*gm.lap_times().best()));
    EXPECT_EQ(figure(gm.completeDialogue, "result drift"),
              against_target(gm.drift_total(), gm.target_Skid_Points));
}

// The lap clock counts from the tap in game time: it stands still while paused, and the laps
// add up to the frames driven unpaused. A replay of the run gives the very same times.
TEST(LapClock, CountsGameTimeFromTheTapAndAReplayGivesTheSameTimes) {
    level_run run("lap_clock");
    run.start_level("Level0");
    const auto& gm = run.level();
    const auto lap_time = [&] { return gm.lap_times().current(run.world().time()); };
    ASSERT_TRUE(run.run_until([] { return false; }, 300) == false);
    run.back_key();
    run.frame();
    ASSERT_EQ(gm.current_Status, velmaro::GameStatus::Game_Pause);
    const double paused_at = lap_time();
    EXPECT_GT(paused_at, 4.5);
    ASSERT_TRUE(run.run_until([] { return false; }, 240) == false);
    EXPECT_EQ(lap_time(), paused_at) << "the clock stands still in the pause";
    run.back_key();
    run.frame();
    ASSERT_EQ(gm.current_Status, velmaro::GameStatus::Game_Play);

    const auto best = velmaro::best_replay_path(run.data_dir(), "Level0");
    ASSERT_TRUE(run.run_until([&] { return std::filesystem::exists(best); }, level_frame_limit));
    const std::vector<double> laps = gm.lap_times().laps();
    // The drift target may complete the level before its last lap ends.
    ASSERT_GE(laps.size(), 1u);
    EXPECT_GT(laps[0], paused_at) << "the first lap went on after the pause";

    const velmaro::replay recorded = velmaro::read_replay_file(best);
    replay_world again(recorded, test_support::scratch_dir() / "lap_clock_replay",
                       content::register_game);
    ASSERT_TRUE(again.begin());
    again.step_to_end();
    const auto* replayed = velmaro::Game_Manager::instance.get();
    ASSERT_NE(replayed, nullptr);
    EXPECT_EQ(replayed->lap_times().laps(), laps);
}

} // namespace
} // namespace content
