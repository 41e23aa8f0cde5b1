/*
 * Drives Level0 once with the autopilot and measures the ghost car against that run: the bytes of
 * its best-run file and the car's pose frame by frame. Tests put those bytes into a new level
 * run's data directory before start_level, then compare the ghost's frame number and pose with the
 * recording while the player does something else. Further tests look at the ghost's parts, at when
 * a ghost is shown at all, at how much of a long run is driven, and at what the running game
 * keeps. The recording is made at its first use and shared, so no test may depend on running
 * first.
 */
#include "content/game_registry.hpp"
#include "content/ghost/ghost_car.hpp"
#include "content/ghost/ghost_path.hpp"
#include "content/level_run.hpp"
#include "content/ui/minimap_marker.hpp"
#include "engine/drawing.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/rigid_body.hpp"
#include "game/platform/game_services.hpp"
#include "game/progress/data_utility.hpp"
#include "game/replay/ghost_setting.hpp"
#include "game/replay/replay_codec.hpp"
#include "game/replay/replay_files.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// A level with a best run shows that run's ghost, driving exactly its recorded path.
namespace content {
namespace {

using test::level_run;

// 14400 frames, four minutes at 60 frames a second. It bounds the waiting loops, so a level that
// never finishes fails its test instead of hanging it.
constexpr int level_frame_limit = 60 * 60 * 4;

// A file that cannot be opened gives an empty vector and no exception, so a caller that needs the
// contents has to check for emptiness itself.
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The folders are made first because an output stream does not
// create them, and the write would otherwise fail without a word.
void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Level0 completed by the autopilot: its best run as written, and where its car was after
// every frame from the tap to continue to the run's last.
struct recorded_run {
    // Empty when the level did not finish within the frame limit, since the file then never
    // appeared.
    std::vector<std::uint8_t> replay;
    // The index is the number of frames driven since the tap: poses[0] is taken before the first
    // frame, poses[200] after 200 of them.
    std::vector<ghost_pose> poses;
};

// The static local runs the drive at the first call and hands out the same result afterwards. Its
// level run ends with the lambda, so what is kept are copies of the bytes and poses, not
// references into that world.
const recorded_run& level0_best_run() {
    static const recorded_run run = [] {
        recorded_run out;
        level_run original("ghost_original");
        original.start_level("Level0");
        const auto best = velmaro::best_replay_path(original.data_dir(), "Level0");
        const engine::game_object& car = *original.level().current_car;
        out.poses.push_back(pose_of(car));
        // The replay file's appearance is the sign that the run is over. The pose of the frame
        // that wrote it is still pushed, so the last entry belongs to the result's frame, one past
        // the end of the ghost's path.
        for (int i = 0; i < level_frame_limit && !std::filesystem::exists(best); ++i) {
            original.frame();
            out.poses.push_back(pose_of(car));
        }
        out.replay = read_bytes(best);
        return out;
    }();
    return run;
}

// A level run whose data directory holds the recorded best run of Level0.
void give_best_run(level_run& run, const std::vector<std::uint8_t>& replay) {
    write_bytes(velmaro::best_replay_path(run.data_dir(), "Level0"), replay);
}

// The pointers lead into the run's world and are good no longer than it is. Check the size before
// front(), which is undefined on an empty vector.
std::vector<ghost_car*> ghosts(const level_run& run) {
    return const_cast<level_run&>(run).world().find_components<ghost_car>(true);
}

// Counts the player's car's crashes.
class crash_counter : public engine::component {
public:
    void on_collision_enter(const engine::collision& /*hit*/) override { ++crashes; }
    // Read at the end of the test as evidence that the player really left the recorded line.
    int crashes = 0;
};

// Plays a script of player actions against the ghost and checks it after each frame. The expected
// frame number advances only with the level's time, so neither a crash, a respawn nor a pause may
// shift the ghost against its recording.
TEST(GhostCar, DrivesTheRecordedPathFrameByFrameWhateverThePlayerDoes) {
    const recorded_run& best = level0_best_run();
    ASSERT_FALSE(best.replay.empty());
    // The scripted steps before the last take 150 + 1 + 60 + 130 + 120 = 461 frames. A recording
    // of more than 1000 poses therefore leaves the ghost still driving when they are done.
    ASSERT_GT(best.poses.size(), 1000u);

    level_run race("ghost_race");
    give_best_run(race, best.replay);
    // With the autopilot off, the car is left to the axes and presses of the steps below.
    race.autopilot = false;
    std::vector<std::string> states;
    // Set before start_level, so that state events sent while the level loads are collected too.
    race.world().events().set_sink(
        [&](std::string_view event, std::initializer_list<engine::event_field> fields) {
            for (const auto& f : fields) {
                const auto* status = std::get_if<std::string_view>(&f.value);
                if (event == "state" && status != nullptr) {
                    // Copied into a string, as a view handed to the sink need not outlive the
                    // call.
                    states.emplace_back(*status);
                }
            }
        });
    race.start_level("Level0");
    ASSERT_EQ(ghosts(race).size(), 1u);
    // Held across the respawn and the pause below: the same ghost object has to last through the
    // whole race.
    const ghost_car& ghost = *ghosts(race).front();
    auto& crashes = race.level().current_car->add<crash_counter>();

    // What the player does instead, one step after the other; the last lasts until the ghost's
    // run is over.
    struct step {
        const char* what;
        // Null when the step only holds its axes.
        const char* press; // at the step's first frame
        engine::driving_axes axes;
        int frames;
    };
    // Each step sets up something that could disturb the ghost. The last has a limit it is not
    // meant to reach, as the loop stops when the ghost's path is used up.
    const std::vector<step> steps{
        {"into the wall", nullptr, {.throttle = 1, .steer = 1}, 150},
        {"asks to respawn", "respawn_vehicle", {}, 1},
        {"respawned", "Revive_chance", {}, 60},
        // Past the pause's interstitial, which covers the resume button.
        {"paused", "onPauseClick", {}, 130},
        {"resumed, reversing", "onResumeClick", {.steer = -1, .brake = 1}, 120},
        {"standing", nullptr, {}, level_frame_limit},
    };
    // The ghost's path ends a frame before the run's result.
    const std::size_t last = best.poses.size() - 2;
    // Frames in which the level's time moved, and so the index into the recorded poses that the
    // ghost should be showing.
    std::size_t expected = 0;
    int mismatches = 0;
    int paused_frames = 0;
    // Kept for the first mismatch alone: one slip makes later frames differ as well, and the first
    // names the step that caused it.
    std::string first_mismatch;
    float farthest_apart = 0;
    // Compares the frame number and the pose, since a right number with a wrong pose, or the
    // reverse, is a failure too. It also notes how far the player has got from the ghost in the xy
    // plane.
    auto check = [&](const std::string& where) {
        const ghost_pose shown = pose_of(ghost.object());
        if (ghost.shown_frame() != expected || !(shown == best.poses[expected])) {
            if (mismatches++ == 0) {
                first_mismatch = where + ": shows frame " + std::to_string(ghost.shown_frame()) +
                                 ", the run's frame is " + std::to_string(expected);
            }
        }
        const engine::vec3 player = race.level().current_car->position();
        farthest_apart = std::max(farthest_apart, (player.xy() - shown.position).length());
    };
    // Checks poses[0] before any frame has run.
    check("the tap");
    for (const step& s : steps) {
        // Stopping at last, even in the middle of a step, keeps expected inside the recorded poses
        // when check uses it as an index.
        for (int i = 0; i < s.frames && expected < last; ++i) {
            // Pressed once, ahead of the step's first frame; repeating it would ask for the pause
            // or the respawn again.
            if (i == 0 && s.press != nullptr) {
                race.press(s.press);
            }
            race.axes = s.axes;
            race.frame();
            // The ghost runs with the level's time: a paused frame holds it.
            if (race.world().delta_time() > 0) {
                ++expected;
            } else {
                ++paused_frames;
            }
            check(std::string(s.what) + " +" + std::to_string(i));
        }
    }
    // Also fails when the steps run out before the ghost has reached the end of its path.
    EXPECT_EQ(expected, last) << "the ghost's run came to its end";
    EXPECT_EQ(mismatches, 0) << first_mismatch;
    // The player did do something else.
    EXPECT_GT(crashes.crashes, 0);
    // Without held frames the test would pass without having tried a pause at all.
    EXPECT_GE(paused_frames, 89);
    EXPECT_NE(std::find(states.begin(), states.end(), "Game_Revive"), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), "Game_Pause"), states.end());
    // A ghost that merely followed the player's car would stay near it.
    EXPECT_GT(farthest_apart, 50.0f);
    // Past its end the ghost stays where its run ended.
    race.run_until([] { return false; }, 30);
    // The 30 frames just run would have moved the number on if the ghost still counted.
    EXPECT_EQ(ghost.shown_frame(), last);
    EXPECT_EQ(pose_of(ghost.object()), best.poses[last]);
}

TEST(GhostCar, ARestartInPlaceStartsItsRunAgainWithTheRace) {
    const recorded_run& best = level0_best_run();
    level_run race("ghost_restart");
    give_best_run(race, best.replay);
    race.start_level("Level0");
    ASSERT_EQ(ghosts(race).size(), 1u);
    const ghost_car& ghost = *ghosts(race).front();
    constexpr int before_restart = 200;
    // A condition that never holds makes run_until spend its whole count, here exactly 200 frames.
    race.run_until([] { return false; }, before_restart);
    EXPECT_EQ(ghost.shown_frame(), std::size_t{before_restart});

    race.press("onPauseClick");
    race.frame();
    // The restart button comes with the pause, so it is waited for before it is pressed.
    race.wait_for("onRestartClick");
    race.press("onRestartClick");
    race.frame();
    // The ghost reference from before the restart is used again below, which holds only because
    // the level restarts in place.
    EXPECT_EQ(race.level().restarts(), 1);
    // The frame that carries out the restart does not count: the ghost stands at its first pose
    // after it.
    EXPECT_EQ(ghost.shown_frame(), 0u);
    EXPECT_EQ(pose_of(ghost.object()), best.poses[0]);
    constexpr int after_restart = 100;
    race.run_until([] { return false; }, after_restart);
    EXPECT_EQ(ghost.shown_frame(), std::size_t{after_restart});
    EXPECT_EQ(pose_of(ghost.object()), best.poses[after_restart]);
}

// The ghost is driven again before its level is built: however long the best run, only its
// first stretch is, so the load waits a bounded time.
TEST(GhostCar, ALongBestRunIsDrivenAgainOnlyAsFarAsTheBound) {
    velmaro::replay run = velmaro::decode_replay(level0_best_run().replay);
    // Brings the total to exactly most_ghost_frames + 5000, whatever the recorded length. A
    // 3000-frame run, for one, gets most_ghost_frames + 2000 more. The last run and the total grow
    // by the same amount, as the runs must add up to the frames.
    const std::uint32_t longer = most_ghost_frames + 5'000 - run.frames;
    run.runs.back().frames += longer;
    run.frames += longer;
    engine::log log;
    log.set_echo(false);
    const auto path = resimulate_ghost_path(run, log, register_game);
    ASSERT_TRUE(path.has_value());
    // The path has to be shorter than the bound, but by fewer than 1000 poses.
    EXPECT_LT(path->poses.size(), most_ghost_frames);
    EXPECT_GT(path->poses.size(), most_ghost_frames - 1'000)
        << "it still drives the bound's frames";
    EXPECT_EQ(log.count("The ghost of Level0's best run shows its first " +
                        std::to_string(most_ghost_frames) + " of " + std::to_string(run.frames) +
                        " frames"),
              1);
}

TEST(GhostCar, IsDrawnOnlyAndSeenThrough) {
    level_run race("ghost_look");
    give_best_run(race, level0_best_run().replay);
    race.start_level("Level0");
    ASSERT_EQ(ghosts(race).size(), 1u);
    const engine::game_object& ghost = ghosts(race).front()->object();
    // A worklist that grows while it is walked: children are appended behind their parent until
    // the whole tree is covered. It is walked by index because push_back may invalidate iterators.
    std::vector<const engine::game_object*> parts{&ghost};
    int shapes = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (const engine::game_object* child : parts[i]->children()) {
            parts.push_back(child);
        }
        for (const auto& c : parts[i]->components()) {
            // The casts match derived classes as well, so any kind of collider, body or sound
            // source on any part fails here.
            EXPECT_EQ(dynamic_cast<const engine::collider*>(c.get()), nullptr) << parts[i]->name();
            EXPECT_EQ(dynamic_cast<const engine::rigid_body*>(c.get()), nullptr)
                << parts[i]->name();
            EXPECT_EQ(dynamic_cast<const engine::audio_source*>(c.get()), nullptr)
                << parts[i]->name();
            if (const auto* s = dynamic_cast<const engine::shape*>(c.get())) {
                ++shapes;
                EXPECT_LE(s->fill.a, 0.5f) << parts[i]->name();
            }
        }
    }
    // Keeps the opacity check from passing merely because no shapes were found.
    EXPECT_GT(shapes, 10);
    // Its dot on the mini-map follows it.
    const engine::game_object* dot = race.world().find("ghost dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->get<minimap_marker>()->car.get(), &ghost);
}

// Whether a level shows a ghost: the switch, and a best run this build can drive again.
TEST(GhostCar, ShownOnlyWhenSwitchedOnWithABestRunThisBuildCanDrive) {
    const std::vector<std::uint8_t>& good = level0_best_run().replay;
    // Decoded, changed and encoded again, so its checksum is right and the identity is what gets
    // it refused.
    velmaro::replay other_simulation = velmaro::decode_replay(good);
    other_simulation.simulation = "velmaro-sim-0000000000000000";
    // The first 40 bytes, cut off without a new checksum.
    const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 40);
    const struct {
        const char* name;
        bool switched_on;
        std::vector<std::uint8_t> best_run; // none when empty
        bool ghost;
        const char* told; // the log line's start, when one is expected
    } cases[] = {
        {"on", true, good, true, nullptr},
        {"switched_off", false, good, false, nullptr},
        {"no_best_run", true, {}, false, nullptr},
        {"truncated_best_run", true, truncated, false, "No ghost: "},
        {"another_simulations_run", true, velmaro::encode_replay(other_simulation), false,
         "No ghost for Level0's best run: the replay was recorded by \"velmaro-sim-0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level_run race(std::string("ghost_case_") + c.name);
        // Both the switch and the file have to be in place before start_level.
        velmaro::set_ghost_shown(race.world().preferences(), c.switched_on);
        if (!c.best_run.empty()) {
            give_best_run(race, c.best_run);
        }
        race.start_level("Level0");
        EXPECT_EQ(ghosts(race).size(), c.ghost ? 1u : 0u);
        if (c.told != nullptr) {
            const auto& lines = race.world().log().captured();
            // The case gives only the start of the line, and exactly one line may match: a reason
            // logged twice fails.
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const auto& e) { return e.text.starts_with(c.told); }),
                      1);
        }
        // The level plays on either way.
        race.run_until([] { return false; }, 60);
        EXPECT_EQ(race.level().current_Status, velmaro::GameStatus::Game_Play);
    }
}

// Driving the best run again before the level is built leaves the running game as it was:
// its progress store, game services, cash, car and files.
TEST(GhostCar, ItsRunDrivenAgainLeavesTheRunningGameAsItWas) {
    level_run race("ghost_leaves_game");
    give_best_run(race, level0_best_run().replay);
    // The Store is loaded first so that a progress store and game services exist before the level
    // starts; the two assertions below depend on it.
    ASSERT_TRUE(race.world().load_scene_now("Store"));
    race.frame();
    constexpr int player_cash = 777;
    constexpr int player_car = 1;
    // Statics are shared by every world in the process, so a run driven again inside start_level
    // could overwrite them. The odd values make that visible.
    velmaro::Data_Utility::Total_Cash = player_cash;
    velmaro::Data_Utility::Current_Player = player_car;
    // Raw addresses, compared later: a store that was replaced shows up even if its contents are
    // equal.
    const velmaro::Data_Utility* store = velmaro::Data_Utility::instance.get();
    const velmaro::game_services_client* services = velmaro::game_services_client::shared();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(services, nullptr);
    // Maps each relative path to its bytes. Folders are entered with no bytes, so a new empty
    // folder counts as a change too.
    const auto files = [&] {
        std::map<std::string, std::vector<std::uint8_t>> found;
        for (const auto& e : std::filesystem::recursive_directory_iterator(race.data_dir())) {
            found[e.path().lexically_relative(race.data_dir()).string()] =
                e.is_regular_file() ? read_bytes(e.path()) : std::vector<std::uint8_t>{};
        }
        return found;
    };
    // Taken after the Store's frame, so what that scene wrote is already part of the picture.
    const auto before = files();

    race.start_level("Level0");
    ASSERT_EQ(ghosts(race).size(), 1u);
    EXPECT_EQ(velmaro::Data_Utility::instance.get(), store);
    EXPECT_EQ(velmaro::game_services_client::shared(), services);
    EXPECT_EQ(velmaro::Data_Utility::Total_Cash, player_cash);
    EXPECT_EQ(velmaro::Data_Utility::Current_Player, player_car);
    EXPECT_TRUE(files() == before) << "the data directory changed";
    // The level is the running world's, with the player's car.
    const auto levels = race.world().find_components<velmaro::Game_Manager>();
    ASSERT_EQ(levels.size(), 1u);
    // The static instance has to point at the running world's level and not at one from the run
    // driven again.
    EXPECT_EQ(velmaro::Game_Manager::instance.get(), levels.front());
}

} // namespace
} // namespace content
