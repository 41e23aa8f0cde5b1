#include "game/laps/lap_system.hpp"
#include "game/progress/data_utility.hpp"
#include "level_run.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>

// Level6 on the GT Tourer with the first drift upgrade, driven by the reactive driver: its
// tight bend near (278, 214) once held it for a minute, the car turning at a crawl caught as a
// slide with opposite lock and the throttle off, nosing into the wall and backing out again.
namespace content {
namespace {

using test::level_run;

constexpr int gt_tourer = 3; // garage index
constexpr int drift_level = 1;
constexpr int fps = 60;
constexpr int level_frame_limit = fps * 60 * 6;
constexpr int past_the_bend = 38;              // checkpoints passed, the bend behind them
constexpr int past_the_bend_frames = fps * 80; // well within it, at each reaction time
constexpr float slow_kmh = 18;
constexpr int longest_slow_frames = fps * 15;

std::string reaction_name(const testing::TestParamInfo<float>& p) {
    return "Reacting" + std::to_string(std::lround(p.param * 1000)) + "ms";
}

class ReactiveRecovery : public testing::TestWithParam<float> {};

TEST_P(ReactiveRecovery, TheGtTourerGetsRoundLevel6WithoutAStandstillLoop) {
    level_run run("reactive_recovery_" + std::to_string(std::lround(GetParam() * 1000)));
    run.autopilot = false;
    run.reactive_seconds = GetParam();
    run.world().load_scene_now("Level6");
    // The level has loaded its fresh save: the car and upgrade go in as bought.
    velmaro::Data_Utility::Current_Player = gt_tourer;
    velmaro::Data_Utility::PlayerCurrentDrift = drift_level;
    ASSERT_TRUE(run.run_until([&] { return run.button_active("Tap_ToContinue"); }, 120));
    run.press("Tap_ToContinue");
    run.frame();
    velmaro::Data_Utility::Current_Player = 0;
    velmaro::Data_Utility::PlayerCurrentDrift = 0;
    auto& gm = run.level();
    // Out of reach, so the level runs all its laps.
    gm.target_Skid_Points = INT_MAX;
    const auto& car = *gm.current_car.get()->get<vehicle::vehicle_controller>();
    int frames = 0;
    int past_bend_at = -1;
    int slow = 0;
    int longest_slow = 0;
    const bool ended = run.run_until(
        [&] {
            if (past_bend_at < 0 && velmaro::Lap_System::player_Position >= past_the_bend) {
                past_bend_at = frames;
            }
            slow = car.speed() < slow_kmh ? slow + 1 : 0;
            longest_slow = std::max(longest_slow, slow);
            ++frames;
            return run.ended();
        },
        level_frame_limit);
    EXPECT_TRUE(ended) << "the laps are not done after " << frames << " frames";
    EXPECT_GE(past_bend_at, 0);
    EXPECT_LE(past_bend_at, past_the_bend_frames);
    EXPECT_LE(longest_slow, longest_slow_frames) << "frames under " << slow_kmh << " km/h";
}

INSTANTIATE_TEST_SUITE_P(Reactions, ReactiveRecovery, testing::Values(0.15f, 0.20f, 0.25f),
                         reaction_name);

} // namespace
} // namespace content
