/*
 * Drives the stock car through scripted phases and reads the camera back after each one. The first
 * test compares the view's height at rest, at speed and after braking. The parameterised one swaps
 * in a driver that holds a speed, and turns the distance to the view's edge into seconds of road.
 * The last looks at two cameras held by the car's own manager. The level has to be started before
 * its camera and car are looked up.
 */
#include "content/scenes/chase_camera.hpp"
#include "engine/camera.hpp"
#include "game/cameras/camera_manager.hpp"
#include "level_run.hpp"
#include "support/case_name.hpp"
#include "vehicle/driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

// The level's cameras, measured on Level0 with the stock car (4 m long).
namespace {

constexpr float window_height = 720; // px
constexpr float car_length = 4;      // m, the shortest car of the garage

// Share of the view's full height, which is two half heights, that the car's length takes up. A
// half height of 24 gives 4 / 48, exactly the twelfth that the first test accepts as its least.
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
    // The condition never holds, so this runs out its 60 frames and lets the view come to rest
    // before its height is kept for comparison.
    run.run_until([] { return false; }, 60);
    const float at_rest = view.half_height;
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

// Holds a speed straight ahead.
struct cruise : vehicle::driver {
    float kmh = 100;
    vehicle::driver_inputs drive(const vehicle::vehicle_controller& car) override {
        // Full throttle below the wanted speed and none from there on. It never brakes, so a test
        // that lowers kmh to 0 must also set the car's speed itself.
        return {car.speed() < kmh ? 1.0f : 0.0f, 0, 0, 0};
    }
};

// Metres from p along the unit direction d to the edge of the view.
float to_the_edge(const engine::camera& view, engine::vec2 centre, engine::vec2 p, engine::vec2 d) {
    float nearest = std::numeric_limits<float>::max();
    const float half[2] = {view.half_width(), view.half_height};
    const float from[2] = {p.x - centre.x, p.y - centre.y};
    const float along[2] = {d.x, d.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(along[axis]) > 1e-4f) {
            // Only the side that d points at counts, so the quotient is positive while p is inside
            // the view. With a half width of 20 and p 5 right of the centre, going along +x leaves
            // (20 - 5) / 1 = 15 m. An axis d barely moves along is skipped, as dividing by it
            // would blow up.
            const float edge = along[axis] > 0 ? half[axis] : -half[axis];
            nearest = std::min(nearest, (edge - from[axis]) / along[axis]);
        }
    }
    return nearest;
}

// A long straight of Level0 and the way along it.
struct straight {
    std::string name;
    engine::vec2 from;
    float heading; // degrees, 0 along +x
};

void PrintTo(const straight& s, std::ostream* out) {
    *out << s.name;
}

class LookAhead : public ::testing::TestWithParam<straight> {};

// One straight runs along the view's width and the other along its height, so each half extent
// gets its turn as the limit.
INSTANTIATE_TEST_SUITE_P(
    Level0, LookAhead,
    ::testing::Values(straight{"the run to the start line across the view", {-80, 0}, 0},
                      straight{"the right hand straight up the view", {121.5f, 40}, 90}),
    [](const auto& c) { return test_support::case_name(c.param.name); });

TEST_P(LookAhead, ShowsMoreThanASecondOfRoadAheadAtHundredAndCentresTheCarAtRest) {
    const straight& way = GetParam();
    content::test::level_run run("look_ahead");
    run.autopilot = false;
    run.start_level("Level0");
    engine::game_object& main = *run.world().find_with_tag("MainCamera");
    const auto& view = *main.get<engine::camera>();
    engine::game_object& car = *run.level().current_car.get();
    auto& controller = *car.get<vehicle::vehicle_controller>();
    auto& driver = car.add<cruise>();
    controller.set_driver(&driver);
    car.set_position({way.from.x, way.from.y, car.position().z});
    // The car's nose is its local +y: heading 0 needs a rotation of -90, heading 90 needs none.
    car.set_rotation(way.heading - 90);
    controller.set_speed(100);
    run.run_until([] { return false; }, 90);         // the view settles
    float least = std::numeric_limits<float>::max(); // seconds of road in sight
    for (int i = 0; i < 30; ++i) {
        run.frame();
        const engine::vec2 v = controller.velocity();
        ASSERT_NEAR(controller.speed(), 100, 3);
        least = std::min(least, to_the_edge(view, main.position().xy(), car.position().xy(),
                                            v * (1 / v.length())) /
                                    v.length());
    }
    // The worst of the 30 frames counts. At 100 km/h, about 27.8 m/s, 1.2 s is some 33 m of road.
    EXPECT_GE(least, 1.2f);

    driver.kmh = 0;
    controller.set_speed(0);
    run.run_until([] { return false; }, 120);
    EXPECT_LT((main.position().xy() - car.position().xy()).length(), 0.3f) << "centred at rest";
}

TEST(ChaseCamera, WideViewStillShowsTheCarThirtyPixelsLongAndTheCloseViewStays) {
    content::test::level_run run("wide");
    run.start_level("Level0");
    const auto& cameras = run.level().current_car->get<velmaro::Camera_Manager>()->player_Cameras;
    ASSERT_EQ(cameras.size(), 3u);
    // 4 / (2 * h) * 720 stays at 30 px or more up to a half height of 48.
    EXPECT_GE(length_share(*cameras[1]) * window_height, 30) << "overhead camera";
    EXPECT_EQ(cameras[2]->half_height, 14) << "the close camera as it was";
}

} // namespace
