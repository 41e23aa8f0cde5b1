/*
 * Feeds NaN and infinite control values to a moving car and checks two things after 60 physics
 * steps: what the controller reports as its inputs, and that position, speed and steering angle
 * are still finite. Each case runs on its own track, so no state carries over.
 */
#include "flat_track.hpp"

#include <cmath>
#include <limits>

namespace {

using vehicle_test::flat_track;

// A driver's value that is not a number reads as a released control: the car goes on as if
// the control were let go, and nothing of it reaches the physics.
TEST(HostileInput, ValuesThatAreNotNumbersReadAsReleased) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct hostile_case {
        const char* what;
        vehicle::driver_inputs inputs;
        vehicle::driver_inputs read;
    };
    // Only the bad control drops to 0 and its neighbours keep their values: infinite throttle with
    // steer 0.5 reads as {0, 0.5, 0, 0}, not as full throttle.
    const hostile_case cases[] = {
        {"throttle nan", {nan, 0, 0, 0}, {0, 0, 0, 0}},
        {"steer nan", {1, nan, 0, 0}, {1, 0, 0, 0}},
        {"brake nan", {1, 0, nan, 0}, {1, 0, 0, 0}},
        {"handbrake nan", {1, 0, 0, nan}, {1, 0, 0, 0}},
        {"steer -inf", {1, -inf, 0, 0}, {1, 0, 0, 0}},
        {"throttle inf", {inf, 0.5f, 0, 0}, {0, 0.5f, 0, 0}},
    };
    for (const hostile_case& c : cases) {
        flat_track t;
        t.start_engine();
        ASSERT_TRUE(t.reach(40)) << c.what;
        t.driver->next = c.inputs;
        t.controller->set_brake_input(nan);
        t.step(60);
        const vehicle::driver_inputs& read = t.controller->inputs();
        // NaN compares unequal to everything, itself included, so a NaN that got through fails
        // these checks too.
        EXPECT_EQ(read.throttle, c.read.throttle) << c.what;
        EXPECT_EQ(read.steer, c.read.steer) << c.what;
        EXPECT_EQ(read.brake, c.read.brake) << c.what;
        EXPECT_EQ(read.handbrake, c.read.handbrake) << c.what;
        EXPECT_EQ(t.controller->brake_input(), 0) << c.what;
        EXPECT_TRUE(std::isfinite(t.car->position().x) && std::isfinite(t.car->position().y))
            << c.what;
        EXPECT_TRUE(std::isfinite(t.controller->speed())) << c.what;
        EXPECT_TRUE(std::isfinite(t.controller->steer_angle())) << c.what;
    }
}

} // namespace
