/*
 * Drives Level0 to its end with each of three driver AIs, reads the best replay that the level
 * wrote, and drives it again in a replay_world, where the event lines and the total must come out
 * the same. Both sides attach an event_lines before the level starts, so the lists begin at the
 * same point. Two further tests cover a best run whose claimed total is false, and a header that
 * does not fit its level.
 */
#include "content/game_registry.hpp"
#include "content/ghost/replay_world.hpp"
#include "content/level_run.hpp"
#include "content/loading/course_fingerprint.hpp"
#include "content/tracks/track.hpp"
#include "engine/backend/headless/json_line.hpp"
#include "engine/files.hpp"
#include "game/replay/replay_codec.hpp"
#include "game/replay/replay_files.hpp"
#include "game/replay/simulation_identity.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A level driven to its end is kept as a replay that drives the same run again.
namespace content {
namespace {

using test::level_run;

// 14400 frames, four minutes at 60 a second; past it a run that has not finished counts as failed.
constexpr int level_frame_limit = 60 * 60 * 4;

// The world's event lines but the log's (a fresh world and the re-simulation log alike, but
// the log is not the run).
class event_lines {
public:
    // The sink holds a pointer to this object, so it must stay where it was built and be there as
    // long as the world sends events.
    explicit event_lines(engine::world& w) : world_(w) {
        w.events().set_sink(
            [this](std::string_view event, std::initializer_list<engine::event_field> fields) {
                if (event != "log") {
                    // The frame number is part of the line: the same event one frame later is a
                    // difference.
                    lines.push_back(engine::event_json_line(world_.frame_count(), event, fields));
                }
            });
    }
    std::vector<std::string> lines;

private:
    engine::world& world_;
};

struct recorded {
    std::vector<std::string> lines;
    std::int32_t total = 0;
    // The replay files in it are read after the level run itself is gone.
    std::filesystem::path data_dir;
};

enum class driver_ai { autopilot, keyboard, reactive };
// The reactive driver with its slowest reaction: a longer view of the past to replay.
constexpr float reaction_seconds = 0.25f;

// Goes into the run names and the test names, so the results must differ and hold only characters
// that GoogleTest accepts there.
std::string name_of(driver_ai d) {
    return d == driver_ai::autopilot  ? "Autopilot"
           : d == driver_ai::keyboard ? "Keyboard"
                                      : "Reactive";
}

recorded drive_level0(driver_ai driver) {
    recorded out;
    level_run run("replay_original_" + name_of(driver));
    // Sets all three, so exactly one driver is on whatever the defaults are.
    run.autopilot = driver == driver_ai::autopilot;
    run.keyboard_driver = driver == driver_ai::keyboard;
    run.reactive_seconds = driver == driver_ai::reactive ? reaction_seconds : 0.0f;
    out.data_dir = run.data_dir();
    event_lines events(run.world());
    run.start_level("Level0");
    const auto best = velmaro::best_replay_path(run.data_dir(), "Level0");
    // EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(run.run_until([&] { return std::filesystem::exists(best); }, level_frame_limit));
    // Taken as soon as the best run's file exists. The second drive has to stop at the same point,
    // or its list would be longer or shorter.
    out.lines = events.lines;
    out.total = run.level().drift_total();
    return out;
}

class ReplayResimulation : public ::testing::TestWithParam<driver_ai> {};

TEST_P(ReplayResimulation, Level0DrivenByADriverAIComesBackTheSame) {
    const recorded original = drive_level0(GetParam());
    const auto complete = std::find_if(original.lines.begin(), original.lines.end(), [](auto& l) {
        return l.find("\"status\":\"Game_Complete\"") != std::string::npos;
    });
    // Shows that the level was really completed; two equally broken runs could otherwise compare
    // as equal.
    ASSERT_NE(complete, original.lines.end());
    const auto best = velmaro::best_replay_path(original.data_dir, "Level0");
    const auto last = velmaro::last_replay_path(original.data_dir, "Level0");
    ASSERT_TRUE(std::filesystem::exists(last));
    const velmaro::replay run = velmaro::read_replay_file(best);
    EXPECT_EQ(run.total, original.total);
    EXPECT_GT(run.total, 0);
    // The replay just written has to count as one this build can drive.
    EXPECT_EQ(replay_mismatch(run), std::nullopt);

    // Works in a folder of its own, away from the files of the original run.
    replay_world again(run, test_support::scratch_dir() / ("resim_" + name_of(GetParam())),
                       content::register_game);
    // Attached before begin(), as in drive_level0, so that the events of loading are in both
    // lists.
    event_lines events(again.world());
    ASSERT_TRUE(again.begin());
    again.step_to_end();
    EXPECT_EQ(again.total(), original.total);
    EXPECT_EQ(events.lines, original.lines);
}

// A best run that claims more than it scores, its checksum made good, is judged by what it
// scores driven again: the next real run replaces it.
TEST(BestRun, AForgedBestIsReplacedByARealRun) {
    std::vector<std::uint8_t> forged_file;
    std::int32_t real = 0;
    {
        level_run first("forged_best");
        first.start_level("Level0");
        const auto best = velmaro::best_replay_path(first.data_dir(), "Level0");
        ASSERT_TRUE(
            first.run_until([&] { return std::filesystem::exists(best); }, level_frame_limit));
        velmaro::replay forged = velmaro::read_replay_file(best);
        // The true score is kept for the expected log text. Encoding after the change gives the
        // false total a valid checksum, so the file itself reads well.
        real = forged.total;
        forged.total = 99'999;
        forged_file = velmaro::encode_replay(forged);
    }
    level_run again("forged_best_again");
    const auto best = velmaro::best_replay_path(again.data_dir(), "Level0");
    // In place before the level starts, so the new run finds it as the best to beat.
    engine::write_file_atomically(best, forged_file);
    again.start_level("Level0");
    // Waits for the result's dialogue: the best file is there from the outset, so its existence
    // would say nothing.
    ASSERT_TRUE(again.run_until([&] { return again.level().completeDialogue->active_self(); },
                                level_frame_limit));
    const velmaro::replay kept = velmaro::read_replay_file(best);
    EXPECT_EQ(kept.total, again.level().drift_total()) << "the real run is the best now";
    EXPECT_EQ(again.world().log().count("The best run kept claims 99999, driven again it scores " +
                                            std::to_string(real) + ": it is replaced",
                                        engine::log_level::warning),
              1);
}

// A header this build's own run of the level could not have: named before anything is driven.
TEST(ReplayMismatch, NamesTheObjectiveALevelDoesNotHave) {
    // The header is filled in by hand to match this build and the track. The first check proves it
    // fits, so the objective changed afterwards is the sole cause of the mismatch.
    velmaro::replay run;
    run.simulation = std::string(velmaro::simulation_identity());
    run.level = "Level0";
    run.track_fingerprint = course_fingerprint(track_file_path(run.level));
    run.frame_seconds = 1.0f / 60.0f;
    run.record({});
    EXPECT_EQ(replay_mismatch(run), std::nullopt);
    run.objective = velmaro::replay_objective::time;
    const std::string expected = "the replay's objective 1 at offset " +
                                 std::to_string(velmaro::replay_objective_offset(run)) +
                                 " is not its level's, 0";
    EXPECT_EQ(replay_mismatch(run), expected);
}

// Runs the comparison once for each driver and names each test after it.
INSTANTIATE_TEST_SUITE_P(Drivers, ReplayResimulation,
                         ::testing::Values(driver_ai::autopilot, driver_ai::keyboard,
                                           driver_ai::reactive),
                         [](const auto& run) { return name_of(run.param); });

} // namespace
} // namespace content
