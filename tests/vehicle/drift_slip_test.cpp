/*
 * Checks vehicle::drift_slip in two ways. A table pins the slip counted for given speeds,
 * directions and wall contact. A sweep then slows a slide until vehicle::is_drift rejects the
 * counted slip, and compares where wide and narrow slides stop.
 */
#include "support/case_name.hpp"
#include "vehicle/slip.hpp"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// The slip the drift rule counts, from the wheel's own and how the car's body moves.
namespace {

constexpr float kmh = 1 / 3.6f; // m/s

struct slip_case {
    std::string description;
    float wheel_slip;
    vehicle::body_motion body;
    float counted;
};

void PrintTo(const slip_case& c, std::ostream* out) {
    *out << c.description;
}

class DriftSlip : public ::testing::TestWithParam<slip_case> {};

// The rows at 20, 25 and 30 km/h pin the fade: half way up, 0.3 counts as 0.3 * (25 - 20) / (30 -
// 20) = 0.15. A negative slip keeps its sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriftSlip,
    ::testing::Values(
        slip_case{"a slide at speed counts whole", -0.4f, {60 * kmh, 55 * kmh, false}, -0.4f},
        slip_case{"from thirty km/h on", 0.3f, {30 * kmh, 29 * kmh, false}, 0.3f},
        slip_case{"half of it at twenty five", 0.3f, {25 * kmh, 24 * kmh, false}, 0.15f},
        slip_case{"none at twenty", 0.9f, {20 * kmh, 19 * kmh, false}, 0},
        slip_case{"none at walking pace", 1, {4 * kmh, 1 * kmh, false}, 0},
        slip_case{"none rolling backwards", 0.5f, {40 * kmh, -5 * kmh, false}, 0},
        slip_case{"none pressed against a wall", 0.5f, {60 * kmh, 50 * kmh, true}, 0},
        slip_case{"sideways at speed counts", 1, {40 * kmh, 0, false}, 1}),
    test_support::named_by<&slip_case::description>{});

TEST_P(DriftSlip, CountsOnlyACarThatReallySlides) {
    const slip_case& c = GetParam();
    EXPECT_NEAR(vehicle::drift_slip(c.wheel_slip, c.body), c.counted, 1e-5f);
}

// A slide slowing through a hairpin: the wider it is, the longer it keeps counting.
TEST(DriftSlip, AWideSlideCountsDownToALowerSpeedThanANarrowOne) {
    // Returns the first speed, going down from 40 km/h in half steps, that no longer counts; 40
    // means the slide never counted.
    auto last_counted = [](float wheel_slip) {
        float speed = 40;
        while (speed > 0 && vehicle::is_drift(vehicle::drift_slip(
                                wheel_slip, {speed * kmh, speed * kmh, false}))) {
            speed -= 0.5f;
        }
        return speed;
    };
    EXPECT_LT(last_counted(0.6f), last_counted(0.15f) - 3);
    // The table has nothing counted at 20 km/h, so even full slip must stop by there.
    EXPECT_GE(last_counted(1), 20);
}

} // namespace
