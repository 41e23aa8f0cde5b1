#include "content/loading/car_catalog.hpp"
#include "flat_track.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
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
INSTANTIATE_TEST_SUITE_P(Garage, ShippedCar, ::testing::Range(0, 6), [](const auto& test_case) {
    return "Car" + std::to_string(test_case.param);
});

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
// The stock car half a second into a full-lock left-hander at the speed, off the throttle.
void into_the_bend(flat_track& t, float kmh) {
    t.controller->set_steer_angles(base_steering, base_steering);
    t.start_engine();
    EXPECT_TRUE(t.reach(kmh));
    t.driver->next = {0, -1, 0, 0};
    t.step(25);
}

std::vector<float> handbrake_tap(float kmh, bool catching) {
    flat_track t(shipped_car(0));
    into_the_bend(t, kmh);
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

namespace {

struct tapped_slide {
    bool started = false;  // the slide was under way before the tap ended
    float seconds = 0;     // unbroken drift steps from the tap on
    float widest_tail = 0; // degrees
};

// Steering held into the bend and a handbrake tap, then the keys a player catches a slide
// with: counter-steer once the tail is out past 15 degrees, back into the bend once it is in
// below 5, the key kept in between; the throttle fed while the tail is in below 8.
tapped_slide tap_and_catch(float kmh, float tap_seconds) {
    constexpr float counter_above = 15; // degrees
    constexpr float steer_in_below = 5;
    constexpr float throttle_below = 8;
    constexpr int watched_steps = 150;
    flat_track t(shipped_car(0));
    into_the_bend(t, kmh);
    const int tap_steps = static_cast<int>(std::lround(tap_seconds / step_seconds));
    tapped_slide r;
    float steer = -1;
    bool broken = false;
    for (int i = 0; i < watched_steps; ++i) {
        const float now = tail_out(*t.controller);
        const bool tapping = i < tap_steps;
        if (!tapping && now > counter_above) {
            steer = 1;
        } else if (!tapping && now < steer_in_below) {
            steer = -1;
        }
        const float throttle = !tapping && now < throttle_below ? 1.0f : 0;
        t.driver->next = {throttle, steer, 0, tapping ? 1.0f : 0};
        t.step();
        const bool drifting = t.controller->drifting();
        r.started = r.started || (tapping && drifting);
        broken = broken || (r.started && !drifting);
        if (r.started && !broken) {
            r.seconds += step_seconds;
        }
        r.widest_tail = std::max(r.widest_tail, std::abs(tail_out(*t.controller)));
    }
    return r;
}

class HandbrakeTap : public ::testing::TestWithParam<std::tuple<float, float>> {};
INSTANTIATE_TEST_SUITE_P(StockCar, HandbrakeTap,
                         ::testing::Combine(::testing::Values(60.0f, 80.0f, 100.0f),
                                            ::testing::Values(0.1f, 0.2f, 0.3f)));

// From 60 to 100 km/h, any tap from 0.1 to 0.3 s throws a slide that lasts a second and that
// the base steering's counter-lock catches before the car turns across its path.
TEST_P(HandbrakeTap, StartsASlideOfASecondThatTheKeysCatch) {
    const auto [kmh, tap] = GetParam();
    const tapped_slide r = tap_and_catch(kmh, tap);
    EXPECT_TRUE(r.started);
    EXPECT_GE(r.seconds, 1.0f);
    EXPECT_LT(r.widest_tail, 90.0f);
}

} // namespace
