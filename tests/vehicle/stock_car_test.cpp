#include "content/car_catalog.hpp"
#include "flat_track.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

// The garage's cars as shipped, on open ground, with the base steering of 10 degrees.
namespace {

using vehicle_test::flat_track;
constexpr float step_seconds = engine::fixed_step_seconds;
constexpr float base_steering = 10; // degrees, without a drift upgrade

vehicle::car_spec shipped_car(int index) {
    return content::load_cars(content::cars_file()).at(static_cast<std::size_t>(index));
}

class ShippedCar : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Garage, ShippedCar, ::testing::Range(0, 6));

// Seconds of full throttle from rest until the speed is reached.
float seconds_to(flat_track& t, float kmh) {
    for (int i = 1; i <= 1000; ++i) {
        t.step();
        if (t.controller->speed() >= kmh) {
            return static_cast<float>(i) * step_seconds;
        }
    }
    return -1;
}

TEST_P(ShippedCar, ReachesSixtyWithinThreeAndAHundredWithinSixSeconds) {
    const auto spec = shipped_car(GetParam());
    SCOPED_TRACE(spec.name);
    flat_track t(spec);
    t.controller->set_steer_angles(base_steering, base_steering);
    t.start_engine();
    t.driver->next = {1, 0, 0, 0};
    const float to_60 = seconds_to(t, 60);
    const float to_100 = to_60 + seconds_to(t, 100);
    EXPECT_GT(to_60, 0);
    EXPECT_LE(to_60, 3.0f);
    EXPECT_LE(to_100, 6.0f);
}

// A steering key is all or nothing; the wheels still take their time to turn, so a short tap
// corrects the line without throwing the car.
TEST(StockCar, SteeringKeyTurnsTheWheelsToTheLockInASixthOfASecond) {
    flat_track t(shipped_car(0));
    t.controller->set_steer_angles(base_steering, base_steering);
    t.start_engine();
    ASSERT_TRUE(t.reach(80));
    t.driver->next = {1, 1, 0, 0};
    t.step(3); // a 60 ms tap
    EXPECT_GT(t.controller->steer_angle(), 0.25f * base_steering);
    EXPECT_LT(t.controller->steer_angle(), 0.5f * base_steering);
    t.step(6);
    EXPECT_FLOAT_EQ(t.controller->steer_angle(), base_steering) << "held, the lock in 0.18 s";
    t.driver->next = {1, -1, 0, 0};
    t.step(9);
    EXPECT_GT(t.controller->steer_angle(), -base_steering) << "the other way takes twice as long";
    t.step(9);
    EXPECT_FLOAT_EQ(t.controller->steer_angle(), -base_steering);
}

} // namespace

namespace {

// Degrees the tail stands out of a left-hand bend: the heading's angle past the direction of
// travel.
float tail_out(const vehicle::vehicle_controller& c) {
    const engine::vec2 v = c.velocity();
    const engine::vec2 h = c.heading();
    const float travel = std::atan2(v.y, v.x);
    const float facing = std::atan2(h.y, h.x);
    return std::remainder(facing - travel, engine::two_pi) / engine::degrees_to_radians;
}

// Half a second into a full-lock left-hander at the speed, a 0.2 s handbrake tap with the
// throttle off; then, if catching, the counter-steer key while the tail is out past 10 degrees.
// The tail's angle every 0.2 s for 1.2 s.
std::vector<float> handbrake_tap(float kmh, bool catching) {
    flat_track t(shipped_car(0));
    t.controller->set_steer_angles(base_steering, base_steering);
    t.start_engine();
    EXPECT_TRUE(t.reach(kmh));
    t.driver->next = {0, -1, 0, 0};
    t.step(25);
    std::vector<float> tail;
    for (int i = 0; i < 60; ++i) {
        const bool tapping = i < 10;
        const float now = tail_out(*t.controller);
        const float steer = catching && !tapping ? (now > 10 ? 1.0f : (now < 4 ? -1.0f : 0)) : -1;
        t.driver->next = {0, steer, 0, tapping ? 1.0f : 0};
        t.step();
        if (i % 10 == 9) {
            tail.push_back(tail_out(*t.controller));
        }
    }
    return tail;
}

// The handbrake takes the rear tyres' grip enough to swing the tail out of a bend, not so far
// that the base steering's counter-lock cannot bring it back.
TEST(StockCar, HandbrakeTapSwingsTheTailOutAndCounterSteerBringsItBack) {
    const std::vector<float> caught = handbrake_tap(60, true);
    EXPECT_GT(*std::max_element(caught.begin(), caught.end()), 12);
    EXPECT_LT(*std::max_element(caught.begin(), caught.end()), 25);
    EXPECT_LT(std::abs(caught.back()), 6) << "caught within 1.2 s";

    const std::vector<float> left = handbrake_tap(80, false);
    EXPECT_GT(left[4], 28) << "left alone at 80 km/h, the tail keeps going";
    EXPECT_LT(left[4], 45) << "but it swings out over more than a second";
}

} // namespace
