/*
 * Plays whole levels in a headless world and checks what a player would see, hear and keep: the
 * result figures, the saved progress, the pause, the car's sounds and its respawns. Each test
 * gives level_run a name of its own, which keeps its save and replay files apart, and taps past
 * the objective panel before it checks anything. Presses and keys are only queued; the next frame
 * hands them to the game, so a frame has to run before their effect is read. The helpers between
 * the tests read the save file back and search the world's objects by name.
 */
#include "content/level_run.hpp"
#include "content/scenes/level_scene.hpp"
#include "content/ui/result_sheet.hpp"
#include "engine/audio.hpp"
#include "engine/files.hpp"
#include "game/laps/lap_system.hpp"
#include "game/platform/vehicle_surface.hpp"
#include "game/progress/data_utility.hpp"
#include "game/progress/player_data_reader.hpp"
#include "game/replay/replay_files.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace content {
namespace {

using test::level_run;
using velmaro::Data_Utility;
using velmaro::GameStatus;

// A whole level takes a few thousand frames; this bounds a run that never ends.
constexpr int level_frame_limit = 60 * 60 * 4;

// Decodes the save file from disk rather than asking the running game, so a check on the result
// also proves that the progress was written.
velmaro::player_data saved(const level_run& run) {
    return velmaro::decode_player_data(
        engine::read_file(run.data_dir() / "Velmaro.dat", velmaro::max_save_file_bytes));
}

// Searches depth first: a child is compared before its own descendants, and o itself is not
// compared at all. Of several objects with the name, the first in that order is returned. The
// pointer is borrowed from the tree, and nullptr means no match.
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

// A figure of a result dialogue's line, by the line's name.
std::string figure_of(const velmaro::Game_Manager::object_ref& dialogue, const std::string& line) {
    // The name is built from the line's, so "result drift" looks for "result drift figure". If
    // there is none, the answer is "<no result drift>", which makes the comparison fail with a
    // readable value. An object that is found must carry a text, since it is read unchecked.
    const engine::game_object* o = named_below(*dialogue, line + " figure");
    return o != nullptr ? o->get<engine::text>()->value : "<no " + line + ">";
}

TEST(LevelScenes, AutopilotCompletesLevel0AndIsPaid) {
    level_run run("level0");
    run.start_level("Level0");
    ASSERT_TRUE(run.run_until([&] { return run.level().completeDialogue->active_self(); },
                              level_frame_limit));
    run.frame(); // the dialogue's lines fill from its first frame up
    auto& gm = run.level();
    // This one total has to agree in four places: the result sheet, the saved cash, the paid
    // caption and the log line.
    const int total = gm.drift_total();
    EXPECT_GE(total, gm.target_Skid_Points);
    EXPECT_EQ(figure_of(gm.completeDialogue, "result drift"),
              against_target(total, gm.target_Skid_Points));
    EXPECT_EQ(figure_of(gm.completeDialogue, "result cash"), cash_caption(total));
    const auto progress = saved(run);
    EXPECT_EQ(progress.lev[1], 1) << "level 1 unlocked";
    EXPECT_EQ(progress.t_C, total) << "the level's drift total is paid as cash";
    EXPECT_TRUE(velmaro::Game_Manager::isLoadingADShow);
    EXPECT_FALSE(run.world().preferences().has_key("ScoreToPost"))
        << "a run the autopilot drove is no player's score";
    EXPECT_EQ(run.world().log().count("Score " + std::to_string(total) +
                                      " not posted: a driver program drove the run"),
              1);
    EXPECT_TRUE(std::filesystem::exists(velmaro::best_replay_path(run.data_dir(), "Level0")))
        << "it is kept as a replay";
    // The count is exact, so a further error logged anywhere in the level fails the test too.
    EXPECT_EQ(run.world().log().count_errors(), 1) << "only the first start's missing save file";
}

TEST(LevelScenes, Level7PaysNothingButSavesTheUnlock) {
    level_run run("level7");
    run.start_level("Level7");
    // This test is about the reward, not the race: the opponent's engine is stopped once it
    // runs, so the player finishes first.
    auto& opponent = run.level().oppo_vehicles1->get<velmaro::vehicle_surface>()->object();
    // toggle_engine flips the state, so the wait comes first: the call stops the opponent only if
    // its engine is already running.
    ASSERT_TRUE(run.run_until(
        [&] { return opponent.get<velmaro::vehicle_surface>()->engine_running(); }, 120));
    opponent.get<velmaro::vehicle_surface>()->toggle_engine();
    ASSERT_TRUE(run.run_until([&] { return run.level().completeDialogue->active_self(); },
                              level_frame_limit));
    const auto progress = saved(run);
    EXPECT_EQ(progress.t_C, 0);
    // The index is that of the level after the finished one: finishing 7 sets lev[8], just as
    // finishing 0 sets lev[1].
    EXPECT_EQ(progress.lev[8], 1);
    run.frame();
    EXPECT_EQ(figure_of(run.level().completeDialogue, "result cash"), "+0");
}

TEST(LevelScenes, OpponentWithABigHeadStartWins) {
    level_run run("head_start");
    run.start_level("Level1");
    // The player's car waits forty seconds at the start before the autopilot takes over.
    run.autopilot = false;
    // A condition that never holds makes run_until play exactly max_frames, here 60 * 40 = 2400
    // frames. Its false result is expected and ignored.
    run.run_until([] { return false; }, 60 * 40);
    run.autopilot = true;
    // Waits for any ending, not for a defeat, so that a win by the player shows up in the checks
    // below instead of as a timeout.
    ASSERT_TRUE(run.run_until([&] { return run.ended(); }, level_frame_limit));
    run.frame();
    EXPECT_EQ(run.level().winNumber, 2);
    EXPECT_TRUE(run.level().failedDialogue->active_self());
    EXPECT_TRUE(run.level().position_cross->active_self());
}

TEST(LevelScenes, FlagLevelRecordsFlagsPickedUp) {
    level_run run("flags");
    run.start_level("Level2");
    // Winning is not required here; a failed level will do, as long as flags were picked up on the
    // way.
    ASSERT_TRUE(run.run_until([&] { return run.ended(); }, level_frame_limit));
    EXPECT_GT(run.level().flagCollected, 0);
    const engine::game_object* counter = nullptr;
    for (const auto& obj : run.world().objects()) {
        if (obj->name() == "Totalflagtext") {
            counter = obj.get();
        }
    }
    ASSERT_NE(counter, nullptr);
    // The counter on screen must match the manager's own number, which the check above has shown
    // to be more than 0, so an untouched "0" cannot pass.
    EXPECT_EQ(counter->get<engine::text>()->value, std::to_string(run.level().flagCollected));
}

TEST(LevelScenes, PauseAndResumeWithTheBackKeyAndTheButtons) {
    level_run run("pause");
    run.start_level("Level0");
    run.run_until([] { return false; }, 120);
    auto& gm = run.level();
    run.back_key();
    run.frame();
    EXPECT_EQ(gm.current_Status, GameStatus::Game_Pause);
    EXPECT_TRUE(gm.pauseDialogue->active_self());
    EXPECT_EQ(run.world().time_scale(), 0);
    const auto frozen_at = gm.current_car->position();
    run.run_until([] { return false; }, 30);
    // Compared without tolerance: at time scale 0 the car may not move at all in these 30 frames.
    EXPECT_EQ(gm.current_car->position(), frozen_at);
    // The pause's interstitial takes the key while it shows.
    ASSERT_TRUE(run.run_until([&] { return !run.under_ad(); }, 600));
    EXPECT_EQ(gm.current_car->position(), frozen_at);
    run.back_key();
    run.frame();
    EXPECT_EQ(gm.current_Status, GameStatus::Game_Play);
    EXPECT_FALSE(gm.pauseDialogue->active_self());
    EXPECT_EQ(run.world().time_scale(), 1);
    run.press("onPauseClick");
    run.frame();
    EXPECT_TRUE(gm.pauseDialogue->active_self());
    EXPECT_EQ(run.world().time_scale(), 0);
    // The button can be pressed only once it is shown and nothing covers it, so the test waits for
    // that rather than pressing straight after the pause.
    run.wait_for("onResumeClick");
    run.press("onResumeClick");
    run.frame();
    EXPECT_FALSE(gm.pauseDialogue->active_self());
    EXPECT_EQ(run.world().time_scale(), 1);
    run.run_until([] { return false; }, 30);
    EXPECT_NE(gm.current_car->position(), frozen_at) << "the car drives on";
}

TEST(LevelScenes, TheBrakeFallsSilentBehindThePauseDialogue) {
    level_run run("brake");
    // Switched off before the level starts, so that from the first frame the car obeys only the
    // axes set here.
    run.autopilot = false;
    run.start_level("Level0");
    run.axes.throttle = 1;
    run.run_until([] { return false; }, 90);
    // Assigning a whole new value also puts the throttle back to its default; setting only the
    // brake would leave both pedals down.
    run.axes = {.brake = 1};
    run.run_until([] { return false; }, 3);
    engine::audio_source* brake = nullptr;
    for (auto* source : run.level().current_car->get_all<engine::audio_source>()) {
        if (source->clip->name == "brake") {
            brake = source;
        }
    }
    ASSERT_NE(brake, nullptr);
    // The brake must be heard, and the car be in a forward gear, before the pause. Otherwise the
    // silence checked afterwards would prove nothing.
    ASSERT_TRUE(brake->is_playing());
    ASSERT_GT(run.level().current_car->get<velmaro::vehicle_surface>()->current_gear(), 0);
    run.press("onPauseClick");
    run.frame();
    EXPECT_EQ(run.world().time_scale(), 0);
    EXPECT_FALSE(brake->is_playing());
    EXPECT_EQ(brake->volume, 0);
}

// Asks for the current car on each call, so no list of sources is kept from one frame to a later
// one.
std::vector<engine::audio_source*> car_sounds(level_run& run) {
    return run.level().current_car->get_all<engine::audio_source>();
}

bool any_car_sound(level_run& run) {
    for (auto* source : car_sounds(run)) {
        if (source->is_playing()) {
            return true;
        }
    }
    return false;
}

// Answers for the first source whose clip is "engine". A car without one also gives false, so only
// a true result shows that the source exists.
bool engine_sound(level_run& run) {
    for (auto* source : car_sounds(run)) {
        if (source->clip->name == "engine") {
            return source->is_playing();
        }
    }
    return false;
}

TEST(LevelScenes, WithSoundOffTheCarIsSilentUntilItIsSwitchedOn) {
    level_run run("sound_off");
    run.start_level("Level0");
    Data_Utility::instance.require().sound = 0;
    // The autopilot drifts, brakes and drives: nothing of it may be heard.
    for (int i = 0; i < 600; ++i) {
        // Checked after every frame, because a short sound in the middle would be gone by the end
        // of the 600.
        run.frame();
        ASSERT_FALSE(any_car_sound(run)) << "frame " << i;
    }
    Data_Utility::instance.require().sound = 1;
    run.frame();
    EXPECT_TRUE(engine_sound(run)) << "switching sound on again resumes the engine";
}

TEST(LevelScenes, CarSoundsFallSilentWhileTimeStandsStill) {
    level_run run("sound_still");
    run.start_level("Level0");
    run.run_until([] { return false; }, 120);
    // The engine has to be audible first, or the silence during the pause would mean nothing.
    ASSERT_TRUE(engine_sound(run));
    run.press("onPauseClick");
    run.frame();
    EXPECT_FALSE(any_car_sound(run)) << "paused";
    run.wait_for("onResumeClick");
    run.press("onResumeClick");
    run.frame();
    EXPECT_TRUE(engine_sound(run)) << "resumed";

    // A failed level runs on in slow motion, then freezes behind its dialogue.
    run.level().reset_chance = 2;
    // With reset_chance at 2 the respawn is refused and the level fails, where otherwise a revival
    // would be offered.
    run.press("respawn_vehicle");
    // Slow motion still has a scale above 0, so this wait passes through it and ends only at the
    // full stop.
    ASSERT_TRUE(run.run_until([&] { return run.world().time_scale() == 0; }, 120));
    run.frame();
    EXPECT_FALSE(any_car_sound(run)) << "frozen behind the failed dialogue";
}

bool wrong_way_shown(level_run& run) {
    for (const auto& obj : run.world().objects()) {
        if (obj->name() == "wrongway") {
            return obj->get<engine::image>()->enabled();
        }
    }
    // Without this failure a level lacking the warning would return false, which callers read as
    // "not shown", and their checks would pass for the wrong reason.
    ADD_FAILURE() << "no wrong-way warning in the level";
    return false;
}

TEST(LevelScenes, ARespawnBetweenTheLastTwoCheckpointsDrivesOnWithoutAWarning) {
    level_run run("revive_point");
    run.start_level("Level0");
    auto& gm = run.level();
    const int last = gm.total_Positions;
    ASSERT_TRUE(run.run_until([&] { return velmaro::Lap_System::player_Position == last - 1; },
                              level_frame_limit));
    const engine::game_object* gate = nullptr;
    for (const auto& obj : run.world().objects()) {
        // Gates are named by their number, so the tag is compared as well to keep out another
        // object with the same name.
        if (obj->name() == std::to_string(last - 1) && obj->tag() == "LapCollider") {
            gate = obj.get();
        }
    }
    ASSERT_NE(gate, nullptr);
    // Clear of that gate, short of the last one.
    constexpr float clear_of_gate = 4.5f; // m: half a car and half a gate, and some
    ASSERT_TRUE(run.run_until(
        [&] {
            // Only x and y count, height is left out. Offsets of 3 and 4 give a distance of 5,
            // which is clear of the gate; 3 and 3 give about 4.2, which is not.
            const engine::vec3 d = gm.current_car->position() - gate->position();
            return std::hypot(d.x, d.y) > clear_of_gate;
        },
        120));
    // The car drove on during the wait, so this makes sure it has not reached the last gate, which
    // would move the respawn to another stretch.
    ASSERT_EQ(velmaro::Lap_System::player_Position, last - 1);
    run.press("respawn_vehicle");
    run.frame();
    ASSERT_EQ(gm.current_Status, GameStatus::Game_Revive);
    run.press("Revive_chance");
    // Put back past the gate, the car drives forward through the last one into the next lap.
    for (int i = 0; i < 600 && velmaro::Lap_System::player_Position != 0; ++i) {
        run.frame();
        ASSERT_FALSE(wrong_way_shown(run)) << "frame " << i;
    }
    EXPECT_EQ(velmaro::Lap_System::player_Position, 0) << "the lap ended";
    EXPECT_EQ(gm.current_car->get<velmaro::Lap_System>()->laps_completed(), 1);
}

TEST(LevelScenes, RestartInPlaceAfterAFailureDrivesTheLevelAgain) {
    level_run run("restart");
    run.start_level("Level0");
    // The player does not drive: the opponent-less drift level fails only at the laps' end,
    // so a refused respawn fails it at once instead.
    run.level().reset_chance = 2;
    run.press("respawn_vehicle");
    run.frame();
    // The first frame delivers the press; the dialogue is looked for only after a second one.
    run.frame();
    ASSERT_TRUE(run.level().failedDialogue->active_self());
    run.press("onRestartClick");
    run.frame();
    // Fetched after the restart and not before, so the checks below use whichever manager is the
    // current instance by then.
    auto& gm = run.level();
    EXPECT_FALSE(gm.failedDialogue->active_self());
    EXPECT_TRUE(gm.gamePlayDialogue->active_self());
    ASSERT_TRUE(
        run.run_until([&] { return gm.completeDialogue->active_self(); }, level_frame_limit))
        << "a whole level is driven again to its end";
    EXPECT_GE(gm.drift_total(), gm.target_Skid_Points);
}

} // namespace
} // namespace content
