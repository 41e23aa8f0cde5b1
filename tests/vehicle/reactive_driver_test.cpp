#include "geometry/vec2.hpp"
#include "loop_race.hpp"
#include "vehicle/reactive_driver.hpp"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using vehicle_test::drive_laps;
using vehicle_test::loop_race;
using vehicle_test::test_loop;

constexpr int lap_steps = 15000;
constexpr std::array<float, 3> reactions{0.15f, 0.20f, 0.25f};
constexpr int run_up_steps = 150;  // along the bottom straight before the kick
constexpr float kick_degrees = 25; // the nose turned left of the travel at once
constexpr int catch_steps = 150;   // three seconds to catch it
constexpr int min_key_steps = 3;   // a key changes at most this late after the decision
constexpr float caught_degrees = 10;
constexpr float spun_degrees = 90;

bool is_key(float v, bool both_ways) {
    return v == 0 || v == 1 || (both_ways && v == -1);
}

float slide_of(const vehicle::vehicle_controller& car) {
    return std::remainder(
        geometry::heading_deg(car.heading()) - geometry::heading_deg(car.velocity()), 360.0f);
}

std::string reaction_name(const testing::TestParamInfo<float>& p) {
    return "Reacting" + std::to_string(std::lround(p.param * 1000)) + "ms";
}

class ReactiveDriver : public testing::TestWithParam<float> {};

// Every input is a key, on or off, and the laps get driven.
TEST_P(ReactiveDriver, DrivesTheLoopWithKeysAlone) {
    loop_race race;
    auto& car =
        race.add_car<vehicle::reactive_driver>(race.loop.start(), test_loop::start_rotation);
    auto& driver = *car.object().get<vehicle::reactive_driver>();
    driver.set_reaction(GetParam());
    car.toggle_engine();
    for (int i = 0; i < lap_steps && driver.laps() < 1; ++i) {
        race.step();
        const vehicle::driver_inputs& in = car.inputs();
        ASSERT_TRUE(is_key(in.steer, true) && is_key(in.throttle, false) &&
                    is_key(in.brake, false) && is_key(in.handbrake, false))
            << "step " << i << ": " << in.throttle << " " << in.steer << " " << in.brake << " "
            << in.handbrake;
    }
    EXPECT_GE(driver.laps(), 1.0f);
}

// Two runs alike until the nose of one is kicked to the left: its driver goes on as the other
// for its reaction time, as it has not seen the kick yet, then catches the slide with full
// right lock.
TEST_P(ReactiveDriver, ActsOnAKickOnlyAReactionTimeLaterAndCatchesIt) {
    const auto run_up = [&](loop_race& race) -> vehicle::vehicle_controller& {
        auto& car =
            race.add_car<vehicle::reactive_driver>(race.loop.start(), test_loop::start_rotation);
        car.object().get<vehicle::reactive_driver>()->set_reaction(GetParam());
        car.toggle_engine();
        race.step(run_up_steps);
        return car;
    };
    loop_race calm;
    loop_race kicked;
    auto& steady = run_up(calm);
    auto& car = run_up(kicked);
    ASSERT_GT(car.speed(), 30.0f) << "km/h";
    car.object().set_rotation(car.object().rotation() + kick_degrees);
    const int delay_steps = static_cast<int>(
        std::lround(car.object().get<vehicle::reactive_driver>()->reaction_seconds() /
                    engine::fixed_step_seconds));
    int first_change = -1;
    int first_full_lock = -1;
    float widest = 0;
    int caught_at = -1;
    for (int i = 0; i < catch_steps; ++i) {
        calm.step();
        kicked.step();
        const auto& a = steady.inputs();
        const auto& b = car.inputs();
        const bool same = a.steer == b.steer && a.throttle == b.throttle && a.brake == b.brake &&
                          a.handbrake == b.handbrake;
        if (!same && first_change < 0) {
            first_change = i;
        }
        if (b.steer == 1 && first_full_lock < 0) {
            first_full_lock = i;
        }
        widest = std::max(widest, std::abs(slide_of(car)));
        if (caught_at < 0 && first_full_lock >= 0 && std::abs(slide_of(car)) < caught_degrees) {
            caught_at = i;
        }
    }
    EXPECT_GE(first_change, delay_steps) << "it reacted before it could have seen the kick";
    EXPECT_LE(first_change, delay_steps + min_key_steps);
    EXPECT_GE(first_full_lock, delay_steps);
    EXPECT_LE(first_full_lock, delay_steps + min_key_steps) << "full opposite lock";
    EXPECT_GE(caught_at, 0) << "the slide is caught";
    EXPECT_LT(widest, spun_degrees);
}

INSTANTIATE_TEST_SUITE_P(Reactions, ReactiveDriver, testing::ValuesIn(reactions), reaction_name);

// Started against the outer wall facing it, it backs out and drives the lap.
TEST(ReactiveDriver, BacksOutWhenStartedAgainstTheWall) {
    loop_race race;
    const engine::vec2 at = race.loop.start(0, race.loop.width * 0.5f - 1.3f);
    auto& car = race.add_car<vehicle::reactive_driver>(at, 180);
    car.toggle_engine();
    const auto r = drive_laps<vehicle::reactive_driver>(race, car, 1, lap_steps);
    EXPECT_GE(r.laps, 1.0f);
}

} // namespace
