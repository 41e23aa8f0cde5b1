#include "content/loading/car_catalog.hpp"
#include "flat_track.hpp"

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>

// The garage's cars on open ground, let go at a speed with no key held.
namespace {

using vehicle_test::flat_track;
constexpr float step_seconds = engine::fixed_step_seconds;
constexpr float creep_speed = 3; // km/h: faster than this, a car left alone is still going

// A speed the car is let go at and the seconds it may take to slow under the creep speed: at
// town speeds the engine holds it back in gear, from speed it coasts on its drag first.
struct release {
    float kmh;
    float seconds;
};

void PrintTo(const release& r, std::ostream* out) {
    *out << r.kmh << " km/h";
}

class LeftAlone : public ::testing::TestWithParam<std::tuple<int, release>> {};

INSTANTIATE_TEST_SUITE_P(Garage, LeftAlone,
                         ::testing::Combine(::testing::Range(0, 6),
                                            ::testing::Values(release{15, 4}, release{40, 10},
                                                              release{100, 70})),
                         [](const auto& c) {
                             return "Car" + std::to_string(std::get<0>(c.param)) + "At" +
                                    std::to_string(static_cast<int>(std::get<1>(c.param).kmh));
                         });

TEST_P(LeftAlone, SlowsToAStopWithoutCreeping) {
    const auto [car, let_go] = GetParam();
    const auto spec = content::load_cars(content::cars_file()).at(static_cast<std::size_t>(car));
    SCOPED_TRACE(spec.name);
    flat_track t(spec);
    t.start_engine();
    ASSERT_TRUE(t.reach(let_go.kmh));
    t.driver->next = {};
    float slow_after = -1; // seconds until under the creep speed
    float fastest_since = 0;
    for (int i = 1; i <= 50 * 90; ++i) { // a minute and a half
        t.step();
        if (slow_after < 0 && t.controller->speed() < creep_speed) {
            slow_after = static_cast<float>(i) * step_seconds;
        } else if (slow_after >= 0) {
            fastest_since = std::max(fastest_since, t.controller->speed());
        }
    }
    EXPECT_GT(slow_after, 0);
    EXPECT_LT(slow_after, let_go.seconds);
    EXPECT_LT(fastest_since, creep_speed);
    EXPECT_LT(t.controller->speed(), 0.1f) << "at rest in the end";
}

} // namespace
