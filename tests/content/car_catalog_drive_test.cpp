/*
 * Drives the catalogue cars at indexes 0 to 5 round the test loop, first with an autopilot as the
 * player and then with an opponent driver. The two drives use separate loop_race objects, so
 * nothing from the drifting run carries into the one that must finish without a crash.
 */
#include "content/loading/car_catalog.hpp"
#include "vehicle/autopilot.hpp"
#include "vehicle/loop_race.hpp"
#include "vehicle/opponent_driver.hpp"

#include <gtest/gtest.h>

namespace {

using vehicle_test::loop_race;
using vehicle_test::test_loop;

class ShippedCars : public ::testing::TestWithParam<int> {};

// Range leaves out its end, so the parameters run from 0 to 5 and the generator turns 3 into
// "Car3". A car added at index 6 is not driven until this end is raised.
INSTANTIATE_TEST_SUITE_P(EveryCar, ShippedCars, ::testing::Range(0, 6), [](const auto& test_case) {
    return "Car" + std::to_string(test_case.param);
});

// Every car of the garage, on the base steering of 10 degrees, drifts round the test loop
// under the autopilot, and races it cleanly as an opponent.
TEST_P(ShippedCars, AutopilotDriftsAndOpponentRaces) {
    const auto spec = content::load_cars(content::cars_file()).at(GetParam());
    SCOPED_TRACE(spec.name);
    loop_race race;
    auto& player =
        race.add_car<vehicle::autopilot>(race.loop.start(), test_loop::start_rotation, spec);
    player.set_player(true);
    player.set_steer_angles(10, 10);
    player.toggle_engine();
    const auto drifted = vehicle_test::drive_laps<vehicle::autopilot>(race, player, 2, 8000);
    EXPECT_GE(drifted.laps, 2.0f);
    EXPECT_GT(static_cast<float>(drifted.drift_steps) / static_cast<float>(drifted.steps), 0.3f);
    EXPECT_LE(drifted.crashes, 2);

    loop_race clean;
    auto& rival = clean.add_car<vehicle::opponent_driver>(clean.loop.start(),
                                                          test_loop::start_rotation, spec);
    rival.toggle_engine();
    const auto raced = vehicle_test::drive_laps<vehicle::opponent_driver>(clean, rival, 2, 8000);
    EXPECT_GE(raced.laps, 2.0f);
    EXPECT_EQ(raced.crashes, 0);
}

} // namespace
