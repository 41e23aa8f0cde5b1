#include "content/level_run.hpp"
#include "content/tracks/track.hpp"
#include "engine/events.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Every shipped level driven as a player would: from the tap to its one result, and through
// the respawn dialogue and back.
namespace content {
namespace {

using test::level_run;
using velmaro::GameStatus;

// A whole level takes a few thousand frames; this bounds a run that never ends.
constexpr int level_frame_limit = 60 * 60 * 4;
// Past the result: the run-out, the slow motion and the freeze behind the dialogue.
constexpr int after_result_frames = 400;

// The level's state changes, as the event stream shows them.
class state_log {
public:
    explicit state_log(engine::world& w) {
        w.events().set_sink(
            [this](std::string_view event, std::initializer_list<engine::event_field> fields) {
                if (event != "state") {
                    return;
                }
                for (const auto& f : fields) {
                    if (f.key == "status") {
                        states_.emplace_back(std::get<std::string_view>(f.value));
                    }
                }
            });
    }
    int results() const {
        int n = 0;
        for (const std::string& s : states_) {
            n += s == "Game_Complete" || s == "Game_Failed" ? 1 : 0;
        }
        return n;
    }

private:
    std::vector<std::string> states_;
};

int result_dialogues(level_run& run) {
    return (run.level().completeDialogue->active_self() ? 1 : 0) +
           (run.level().failedDialogue->active_self() ? 1 : 0);
}

bool driving(level_run& run) {
    auto& gm = run.level();
    return gm.current_Status == GameStatus::Game_Play && gm.gamePlayDialogue->active_self() &&
           !gm.respawnDialogue->active_self() && !gm.pauseDialogue->active_self();
}

class EveryLevel : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(0, track_count),
                         [](const auto& test_case) { return track_scene_name(test_case.param); });

TEST_P(EveryLevel, TheAutopilotReachesOneResultWithOneDialogue) {
    const std::string scene = track_scene_name(GetParam());
    level_run run("endings_" + scene);
    state_log log(run.world());
    run.start_level(scene);
    ASSERT_TRUE(run.run_until([&] { return run.ended(); }, level_frame_limit)) << scene;
    run.run_until([] { return false; }, after_result_frames);
    EXPECT_EQ(log.results(), 1) << scene;
    EXPECT_EQ(result_dialogues(run), 1) << scene;
    EXPECT_EQ(run.level().current_Status, GameStatus::Halt) << scene;
}

TEST_P(EveryLevel, RespawnTheVideoChoiceAndTheBackKeyOrCloseReturnToDriving) {
    const std::string scene = track_scene_name(GetParam());
    level_run run("respawn_" + scene);
    state_log log(run.world());
    run.start_level(scene);
    auto& gm = run.level();
    for (int round = 0; round < 2; ++round) {
        run.run_until([] { return false; }, 120);
        ASSERT_TRUE(driving(run)) << scene << " round " << round;
        run.press("respawn_vehicle");
        run.frame();
        ASSERT_EQ(gm.current_Status, GameStatus::Game_Revive) << scene << " round " << round;
        // Levels that respawn by video offer the choice; the others the free respawn.
        ASSERT_EQ(run.button_active("watch_videoTo_Revice"), gm.reset_chance == 0) << scene;
        if (gm.reset_chance == 0) {
            run.press("watch_videoTo_Revice");
            run.run_until([] { return false; }, 10);
            // The video takes the back key: skipped, it grants nothing, and the dialogue under
            // it never sees the key.
            ASSERT_TRUE(run.under_ad()) << scene;
            run.back_key();
            run.frame();
            EXPECT_FALSE(run.under_ad()) << scene;
            EXPECT_EQ(gm.current_Status, GameStatus::Game_Revive) << scene;
            run.frame();
            EXPECT_EQ(gm.current_Status, GameStatus::Game_Revive) << scene << " not revived";
        }
        // The back key the first time, the dialogue's close button the second.
        if (round == 0) {
            run.back_key();
        } else {
            ASSERT_TRUE(run.button_active("close_respawn_dialogue")) << scene;
            run.press("close_respawn_dialogue");
        }
        run.frame();
        EXPECT_TRUE(driving(run)) << scene << " round " << round;
    }
    // The level still ends, once.
    ASSERT_TRUE(run.run_until([&] { return run.ended(); }, level_frame_limit)) << scene;
    run.run_until([] { return false; }, after_result_frames);
    EXPECT_EQ(log.results(), 1) << scene;
    EXPECT_EQ(result_dialogues(run), 1) << scene;
}

} // namespace
} // namespace content
