#include "content/tracks/track.hpp"
#include "engine/game_object.hpp"
#include "level_run.hpp"
#include "vehicle/line_driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <gtest/gtest.h>
#include <string>

// Every level with an opponent, the player's car on the autopilot driving the line: the two
// cars leave the grid side by side and take the first corner without touching.
namespace {

// Every first corner is behind the cars by then.
constexpr float past_the_first_corner = 350; // metres along the line
constexpr int most_frames = 60 * 40;

struct touches_of : engine::component {
    engine::handle<engine::game_object> other;
    int touches = 0;
    void on_collision_enter(const engine::collision& hit) override {
        touches += hit.other.get() == other.get() ? 1 : 0;
    }
};

class CleanStart : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(RaceLevels, CleanStart, ::testing::Values(1, 2, 4, 5, 7, 8),
                         [](const auto& c) { return content::track_scene_name(c.param); });

TEST_P(CleanStart, TheOpponentTakesTheFirstCornerWithoutTouchingThePlayer) {
    const std::string scene = content::track_scene_name(GetParam());
    content::test::level_run run("clean_start_" + scene);
    run.start_level(scene);
    engine::game_object& car = *run.level().current_car.get();
    engine::game_object* opponent = run.level().oppo_vehicles1.get();
    ASSERT_NE(opponent, nullptr);
    auto& touched = car.add<touches_of>();
    touched.other = opponent;
    const auto& pilot = *car.get<vehicle::line_driver>();
    const auto& rival = *opponent->get<vehicle::line_driver>();
    ASSERT_TRUE(run.run_until(
        [&] {
            return pilot.progress() > past_the_first_corner &&
                   rival.progress() > past_the_first_corner;
        },
        most_frames));
    EXPECT_EQ(touched.touches, 0);
}

} // namespace
