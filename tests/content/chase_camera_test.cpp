/*
 * Drives the stock car on Level0 and measures how much of the view it fills at rest, at speed and
 * after stopping. The car's length is compared with the full view height, so a larger half height
 * means a smaller car on screen.
 */
#include "content/chase_camera.hpp"
#include "engine/camera.hpp"
#include "game/cameras/camera_manager.hpp"
#include "level_run.hpp"

#include <gtest/gtest.h>

// The level's cameras, measured on Level0 with the stock car (4 m long).
namespace {

constexpr float window_height = 720; // px
constexpr float car_length = 4;      // m, the shortest car of the garage

// The view is twice the half height tall: at a half height of 14, a 4 m car takes 4 / 28, a
// seventh of it.
float length_share(const engine::camera& view) {
    return car_length / (2 * view.half_height);
}

TEST(ChaseCamera, FramesTheCarAtRestLooksAheadAndWidensGentlyWithSpeed) {
    content::test::level_run run("chase");
    run.autopilot = false;
    run.start_level("Level0");
    engine::game_object& main = *run.world().find_with_tag("MainCamera");
    const auto& view = *main.get<engine::camera>();
    const auto& chase = *main.get<content::chase_camera>();
    engine::game_object& car = *run.level().current_car.get();
    // The condition is never true, so this simply lets 60 frames pass for the view to settle.
    run.run_until([] { return false; }, 60);
    const float at_rest = view.half_height;
    // With a 4 m car this caps the half height at 24.
    EXPECT_GE(length_share(view), 1.0f / 12) << "the car is a twelfth of the view or more";

    run.axes = {1, 0, 0, 0};
    run.run_until([&] { return car.position().x > 50; }, 600);
    const float fast = view.half_height;
    EXPECT_GT(fast, at_rest) << "wider at speed";
    EXPECT_LE(fast, chase.fast_half_height);
    EXPECT_GE(length_share(view), 1.0f / 12);
    EXPECT_GT(main.position().x, car.position().x + 2) << "the view leads the car";
    EXPECT_NEAR(main.position().y, car.position().y, 0.5f);

    run.axes = {0, 0, 1, 0};
    run.run_until([] { return false; }, 240); // stopped again
    EXPECT_NEAR(view.half_height, at_rest, 0.5f) << "and closes in once the car is slow";
}

TEST(ChaseCamera, WideViewStillShowsTheCarThirtyPixelsLongAndTheCloseViewStays) {
    content::test::level_run run("wide");
    run.start_level("Level0");
    const auto& cameras = run.level().current_car->get<velmaro::Camera_Manager>()->player_Cameras;
    ASSERT_EQ(cameras.size(), 3u);
    // Thirty of 720 pixels is a share of 1/24, which allows a half height of up to 48.
    EXPECT_GE(length_share(*cameras[1]) * window_height, 30) << "overhead camera";
    EXPECT_EQ(cameras[2]->half_height, 14) << "the close camera as it was";
}

} // namespace
