#include "loop_race.hpp"
#include "vehicle/keyboard_driver.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using vehicle_test::drive_laps;
using vehicle_test::loop_race;
using vehicle_test::test_loop;

constexpr int lap_steps = 15000;

bool is_key(float v, bool both_ways) {
    return v == 0 || v == 1 || (both_ways && v == -1);
}

// Every input is a key, on or off, held at least three steps; and the laps get driven.
TEST(KeyboardDriver, DrivesTheLoopWithKeysAlone) {
    loop_race race;
    auto& car =
        race.add_car<vehicle::keyboard_driver>(race.loop.start(), test_loop::start_rotation);
    car.set_player(true);
    car.set_steer_angles(10, 10);
    car.toggle_engine();
    auto& keys = *car.object().get<vehicle::keyboard_driver>();
    float last_steer = 0;
    int steer_held = 0;
    int shortest = 1000;
    for (int i = 0; i < lap_steps && keys.laps() < 1; ++i) {
        race.step();
        const vehicle::driver_inputs& in = car.inputs();
        ASSERT_TRUE(is_key(in.steer, true) && is_key(in.throttle, false) &&
                    is_key(in.brake, false) && is_key(in.handbrake, false))
            << "step " << i << ": " << in.throttle << " " << in.steer << " " << in.brake << " "
            << in.handbrake;
        if (in.steer != last_steer) {
            shortest = std::min(shortest, steer_held);
            steer_held = 0;
            last_steer = in.steer;
        }
        ++steer_held;
    }
    EXPECT_GE(keys.laps(), 1.0f);
    EXPECT_GE(shortest, 3) << "a tap lasts three steps at least";
}

// Backing out ends only once the car drives forward again: a car still rolling back with the
// wheels turned would undo the turn it was making.
TEST(KeyboardDriver, BacksOutWhenStartedAgainstTheWall) {
    loop_race race;
    const engine::vec2 at = race.loop.start(0, race.loop.width * 0.5f - 1.3f);
    auto& car = race.add_car<vehicle::keyboard_driver>(at, 180);
    car.set_steer_angles(10, 10);
    car.toggle_engine();
    const auto r = drive_laps<vehicle::keyboard_driver>(race, car, 1, lap_steps);
    EXPECT_GE(r.laps, 1.0f);
}

} // namespace
