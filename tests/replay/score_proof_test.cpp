/*
 * Plays a level with scripted steering until the drift scores, then hands the run's encoded
 * replay, whole or altered, to the score check and to the leaderboard service. The fixture's SetUp
 * leaves three things the tests build on: the path of the game's executable, the genuine replay
 * bytes and the total they prove. A check answers nullopt for an accepted score and a reason for a
 * refused one, so the tests compare texts as well as outcomes. The executable has to be built
 * first, as SetUp stops when it is not there.
 */
#include "content/ghost/score_proof.hpp"
#include "content/level_run.hpp"
#include "engine/files.hpp"
#include "game/leaderboard/leaderboard_manager.hpp"
#include "game/replay/replay_codec.hpp"
#include "game/replay/replay_files.hpp"
#include "game/replay/replay_recorder.hpp"
#include "sdk/game_services_stand_in.hpp"
#include "support/scratch_dir.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The game services stand-in takes a leaderboard score only when its replay, re-simulated by
// the game's executable, scores it.
namespace content {
namespace {

using test::level_run;

// Upper bound on the scripted drive. A run that has scored no drift within these 3600 frames fails
// SetUp.
constexpr int player_frames = 60 * 60;
constexpr float player_steer = 0.8f;
// One cycle: frames 0 to 19 steer with the handbrake on, 20 to 89 steer without it, 90 to 179 run
// straight, and then it starts over. Frame 200, for example, has phase 20: steering 0.8, handbrake
// off.
constexpr int player_cycle_frames = 180;
constexpr int player_turn_frames = 90;
constexpr int player_flick_frames = 20;

class ScoreProof : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::filesystem::path(VELMARO_BINARY_DIR) / "app" / "velmaro";
        ASSERT_TRUE(std::filesystem::exists(game_)) << game_ << " not built";
        // The player at the wheel, sliding round in circles: the drift scores, so the run's
        // replay proves a score. (A driver program's run is never one.)
        level_run run("score_proof");
        run.autopilot = false;
        run.start_level("Level0");
        // A flick of the handbrake into a turn, the slide held, then straight on to bank it.
        int frame = 0;
        // The condition is also the driver: each call sets the axes for the next phase before it
        // looks at the drift total. The counter advances by calls, so the condition must not be
        // evaluated more than once a frame.
        ASSERT_TRUE(run.run_until(
            [&] {
                const int phase = frame++ % player_cycle_frames;
                run.axes = {.throttle = 1,
                            .steer = phase < player_turn_frames ? player_steer : 0.0f,
                            .brake = 0,
                            .handbrake = phase < player_flick_frames ? 1.0f : 0.0f};
                return run.level().drift_total() > 0;
            },
            player_frames));
        const auto* recorder = velmaro::replay_recorder::of(run.world());
        ASSERT_NE(recorder, nullptr);
        // A copy, so that writing the total below leaves the recorder's own run as it was.
        velmaro::replay played = recorder->run();
        total_ = run.level().drift_total();
        // The claim and the recorded driving come from the same moment of the same run. If they
        // differed, the genuine replay itself would be refused and the tests would have no
        // accepted case.
        played.total = total_;
        genuine_ = velmaro::encode_replay(played);
    }

    // Decodes the genuine replay, changes the total alone and encodes it again. The result is well
    // formed and holds the same driving, so it gets past the damage test and only a re-simulation
    // can contradict it.
    std::vector<std::uint8_t> claiming(std::int32_t total) const {
        velmaro::replay forged = velmaro::decode_replay(genuine_);
        forged.total = total;
        return velmaro::encode_replay(forged);
    }

    std::filesystem::path game_;
    std::vector<std::uint8_t> genuine_;
    std::int32_t total_ = 0;
};

TEST_F(ScoreProof, TheCheckRefusesForgedScoresSayingWhy) {
    const auto check = replay_score_check(game_);
    // The accepted case comes first: without it, a check that refuses everything would pass the
    // rest of this test.
    EXPECT_EQ(check(total_, genuine_), std::nullopt);
    // The reason is a fragment looked for inside the answer, so the wording around it may change.
    struct forgery {
        const char* name;
        std::int64_t score;
        std::vector<std::uint8_t> replay;
        const char* reason;
    };
    std::vector<std::uint8_t> damaged = genuine_;
    // Lets a driver program play until the run's best replay file appears, for at most 14400
    // frames, and returns the level's total with the file's bytes, read with a limit of 1 MiB. The
    // driver is chosen before the level starts.
    const auto driven = [](const char* name, const std::function<void(level_run&)>& driver) {
        level_run run(std::string("score_proof_") + name);
        driver(run);
        run.start_level("Level0");
        const auto best = velmaro::best_replay_path(run.data_dir(), "Level0");
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and this lambda has
        // to return one.
        EXPECT_TRUE(run.run_until([&] { return std::filesystem::exists(best); }, 60 * 60 * 4))
            << name;
        return std::pair{std::int64_t{run.level().drift_total()},
                         engine::read_file(best, std::size_t{1} << 20)};
    };
    // Nothing to set: the autopilot is on unless turned off, as the two drivers below do.
    const auto autopilot = driven("autopilot", [](level_run&) {});
    const auto keyboard = driven("keyboard", [](level_run& run) {
        run.autopilot = false;
        run.keyboard_driver = true;
    });
    const auto reactive = driven("reactive", [](level_run& run) {
        run.autopilot = false;
        run.reactive_seconds = 0.2f;
    });
    // Flips a single bit in the middle and keeps the length, so the content alone gives the damage
    // away.
    damaged[damaged.size() / 2] ^= 0x10;
    // The first two cases differ in where the lie shows. With a total of 500, submitting 501 with
    // the genuine replay disagrees with the replay's own claim of 500, while submitting 1500 with
    // a replay that also claims 1500 agrees until the re-simulation scores 500.
    const forgery cases[] = {
        {"a total its replay does not claim", total_ + 1, genuine_, "its replay's total is"},
        {"a replay edited to claim more", total_ + 1000, claiming(total_ + 1000),
         "claims a total of"},
        {"a damaged replay", total_, damaged, "damaged"},
        {"no replay", total_, {}, "carries no replay"},
        {"the autopilot's run", autopilot.first, autopilot.second,
         "a driver program drove its run, not a player"},
        {"the keyboard driver's run", keyboard.first, keyboard.second,
         "a driver program drove its run, not a player"},
        {"the reactive driver's run", reactive.first, reactive.second,
         "a driver program drove its run, not a player"},
    };
    for (const auto& c : cases) {
        const auto why = check(c.score, c.replay);
        ASSERT_TRUE(why.has_value()) << c.name;
        EXPECT_NE(why->find(c.reason), std::string::npos) << c.name << ": " << *why;
    }
}

// The check leaves the shared temporary folder alone: what another user planted there under the
// names a check once used (a link to a victim's file, a FIFO that would block) is not touched,
// and nothing of the check is left there.
TEST_F(ScoreProof, TheCheckTouchesNothingInTheSharedTemporaryFolder) {
    namespace fs = std::filesystem;
    const fs::path tmp = fs::temp_directory_path();
    const std::string base = "velmaro-score-" + std::to_string(::getpid());
    const fs::path victim = test_support::scratch_dir() / "victim.txt";
    std::ofstream(victim) << "someone's file";
    // Leftovers of an earlier process with the same id must go first: create_symlink throws and
    // mkfifo fails when the name is taken.
    fs::remove(tmp / (base + ".err"));
    fs::remove(tmp / (base + ".vrp"));
    fs::create_symlink(victim, tmp / (base + ".err"));
    ASSERT_EQ(::mkfifo((tmp / (base + ".vrp")).c_str(), 0600), 0);
    // Taken after the planting, so the planted names count as already there.
    const auto before = [&] {
        std::set<fs::path> names;
        for (const auto& entry : fs::directory_iterator(tmp)) {
            names.insert(entry.path());
        }
        return names;
    }();
    EXPECT_EQ(replay_score_check(game_)(total_, genuine_), std::nullopt);
    std::set<fs::path> after;
    for (const auto& entry : fs::directory_iterator(tmp)) {
        after.insert(entry.path());
    }
    // The link leads to the victim, so anything written through it would show as a size other than
    // 14 bytes.
    EXPECT_EQ(engine::read_file(victim, 100).size(), std::string("someone's file").size());
    EXPECT_TRUE(fs::is_fifo(tmp / (base + ".vrp")));
    fs::remove(tmp / (base + ".err"));
    fs::remove(tmp / (base + ".vrp"));
    // Other processes may add files to this folder meanwhile, so a new name counts only when it
    // starts with this process's base.
    for (const auto& name : after) {
        EXPECT_TRUE(before.contains(name) || !name.filename().string().starts_with(base))
            << name << " left behind";
    }
}

// A re-simulation that does not end is killed at the check's time limit and its score refused.
TEST_F(ScoreProof, AResimulationPastTheTimeLimitIsKilledAndItsScoreRefused) {
    const auto hanging = std::filesystem::path(VELMARO_TEST_FIXTURES) / "hanging_game.sh";
    const auto why = replay_score_check(hanging, std::chrono::milliseconds(300))(total_, genuine_);
    ASSERT_TRUE(why.has_value());
    // The limit is reported in seconds: 300 milliseconds read as 0.3.
    EXPECT_NE(why->find("its re-simulation took more than 0.3"), std::string::npos) << *why;
}

TEST_F(ScoreProof, TheStandInLogsARefusedScoreAndKeepsItOffTheLeaderboard) {
    engine::world w({.data_dir = test_support::scratch_dir() / "services", .echo_log = false});
    auto& services = sdk::create_game_services_stand_in(w);
    services.set_score_check(replay_score_check(game_));
    services.sign_in();
    // One frame more than the sign-in takes, since the loop includes its upper bound.
    for (int i = 0; i <= sdk::default_sign_in_frames; ++i) {
        w.run_frame();
    }
    ASSERT_TRUE(services.signed_in());
    const std::string board = velmaro::LeaderboardManager::leaderboard;
    EXPECT_EQ(services.submit_leaderboard_score(board, total_ + 1000, claiming(total_ + 1000)),
              velmaro::service_reply::refused);
    // The warning must appear exactly once and name both totals, the claimed one and the one the
    // re-simulation reached.
    EXPECT_EQ(w.log().count("[sdk] leaderboard " + board + ": You's score " +
                                std::to_string(total_ + 1000) +
                                " refused: velmaro: the replay claims a total of " +
                                std::to_string(total_ + 1000) + ", its re-simulation scores " +
                                std::to_string(total_),
                            engine::log_level::warning),
              1);
    EXPECT_TRUE(services.leaderboards()->entries(board).empty());
    // The honest score goes to the same board after the refusal, which shows that a refusal does
    // not shut the player out.
    EXPECT_EQ(services.submit_leaderboard_score(board, total_, genuine_),
              velmaro::service_reply::done);
    const auto entries = services.leaderboards()->entries(board);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, total_);
}

} // namespace
} // namespace content
