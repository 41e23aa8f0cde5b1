/*
 * Pins the angle constants at compile time and the vector and angle functions at run time, mostly
 * by exact equality. Inputs are chosen so that the expected results can be held exactly, which
 * lets a change in rounding show up as a failure. Directions count counter-clockwise from the x
 * axis, so left is positive throughout.
 */
#include "geometry/constants.hpp"
#include "geometry/vec2.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using geometry::vec2;
using geometry::vec2d;

// The float constants are the very values the engine and the cars were tuned with: a change in
// their last bit would move every car.
static_assert(geometry::two_pi<float> == 6.28318530718f);
static_assert(geometry::degrees_to_radians<float> == 3.14159265358979f / 180.0f);
// The float value is the reciprocal of an already rounded quotient, while the double one divides
// once. Rewriting either in the other's form can change the last bit.
static_assert(geometry::radians_to_degrees<float> == 1.0f / (3.14159265358979f / 180.0f));
static_assert(geometry::two_pi<double> == 6.283185307179586);
static_assert(geometry::radians_to_degrees<double> == 180.0 / 3.14159265358979323846);

TEST(Vec2, CrossIsPositiveWhenTheSecondTurnsLeft) {
    struct turn_case {
        const char* name;
        vec2 to;
        float sign;
    };
    const turn_case cases[] = {
        {"left", {0, 1}, 1},
        {"right", {0, -1}, -1},
        {"ahead", {2, 0}, 0},
        {"behind", {-1, 0}, 0},
    };
    for (const turn_case& c : cases) {
        const float z = geometry::cross(vec2{1, 0}, c.to);
        // The subtraction reduces z to 1, 0 or -1, so the length of c.to plays no part. Ahead and
        // behind both give 0: the cross product alone cannot tell them apart.
        EXPECT_EQ((z > 0) - (z < 0), c.sign) << c.name;
    }
    EXPECT_EQ(geometry::left_normal(vec2{1, 0}), (vec2{0, 1}));
}

TEST(Vec2, LengthsDirectionsAndHeadings) {
    EXPECT_DOUBLE_EQ((vec2d{3, 4}).length(), 5);
    EXPECT_DOUBLE_EQ(geometry::distance(vec2d{1, 1}, vec2d{4, 5}), 5);
    EXPECT_DOUBLE_EQ(geometry::dot(vec2d{1, 2}, vec2d{3, -4}), -5);
    EXPECT_EQ(geometry::normalized(vec2d{0, 0}), (vec2d{0, 0})) << "zero stays zero";
    EXPECT_EQ(geometry::normalized(vec2d{0, -2}), (vec2d{0, -1}));
    EXPECT_DOUBLE_EQ(geometry::heading_deg(vec2d{0, 1}), 90);
    EXPECT_DOUBLE_EQ(geometry::heading_deg(vec2d{-1, 0}), 180);
    EXPECT_EQ(geometry::lerp(vec2d{0, 0}, vec2d{2, 4}, 0.25), (vec2d{0.5, 1}));
}

// Every angle, however far round it has gone, comes back in one step: an angle that has run away
// (a spin integrated for hours, a division by a tiny time) must not stall the frame.
TEST(Vec2, WrapsDegreesOfAnySizeIntoHalfTurnsEitherWay) {
    struct wrap_case {
        const char* name;
        float angle;
        float wrapped;
    };
    // Both ends of the range are kept, so 180 and -180 are both possible results. -1000 + 3 * 360
    // gives 80, and 3 * 2^70 leaves 192 over whole turns, then 192 - 360 = -168. Near 2^100
    // neighbouring floats are 2^77 apart: taking off 360 would change nothing, and a loop doing so
    // would never end.
    const wrap_case cases[] = {
        {"zero", 0, 0},
        {"just past a half turn", 190, -170},
        {"just short of minus a half turn", -190, 170},
        {"a half turn stays", 180, 180},
        {"minus a half turn stays", -180, -180},
        {"an odd half turn keeps its sign", 540, 180},
        {"a negative odd half turn too", -540, -180},
        {"two turns and a bit", 720.5f, 0.5f},
        {"almost a turn", 359.75f, -0.25f},
        {"negative, several turns", -1000, 80},
        {"2^100 degrees", 0x1p100f, 16},
        {"-2^100 degrees", -0x1p100f, -16},
        {"3 * 2^70 degrees, past the half turn", 0x3p70f, -168},
        {"the largest float", std::numeric_limits<float>::max(), 0},
    };
    for (const wrap_case& c : cases) {
        EXPECT_EQ(geometry::wrap_degrees(c.angle), c.wrapped) << c.name;
    }
    EXPECT_EQ(geometry::wrap_degrees(-0x3p70), 168.0) << "doubles alike";
    EXPECT_EQ(geometry::wrap_degrees(-1e300), 0.0) << "doubles alike";

    const float inf = std::numeric_limits<float>::infinity();
    for (const float odd : {inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        // NaN is unequal even to itself, so EXPECT_EQ could not check this.
        EXPECT_TRUE(std::isnan(geometry::wrap_degrees(odd))) << odd << " has no direction";
    }
}

TEST(Vec2, ChangesPrecisionAsTheEngineRoundsIt) {
    const vec2d p{0.1, -1e-3};
    // Narrowing has to land on the same float as the literal 0.1f. The way back uses 0.5 and 2,
    // which both types hold exactly.
    EXPECT_EQ(p.as<float>(), (vec2{0.1f, -1e-3f}));
    EXPECT_EQ((vec2{0.5f, 2}).as<double>(), (vec2d{0.5, 2}));
}

} // namespace
