#include "maths/maths.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

// Distance in units in the last place between a float result and a long double reference.
double ulps(float got, long double want) {
    if (want == 0) {
        return got == 0 ? 0 : std::numeric_limits<double>::infinity();
    }
    int exponent = 0;
    std::frexp(want, &exponent);
    const long double ulp = std::ldexp(1.0L, exponent - std::numeric_limits<float>::digits);
    return static_cast<double>(std::abs(static_cast<long double>(got) - want) / ulp);
}

// Within one unit in the last place of the exact value (atan2 of a leftward direction, where pi
// less a small angle rounds twice, within two), over the ranges a run meets: steering angles,
// headings in radians and beyond a few turns, velocity components of either sign.
TEST(SimulationMaths, FloatFunctionsStayWithinAnUlpOrTwo) {
    double worst = 0;
    double worst_atan2 = 0;
    for (int i = -40000; i <= 40000; ++i) {
        const float x = static_cast<float>(i) * 0.00123f;
        const auto lx = static_cast<long double>(x);
        worst = std::max({worst, ulps(maths::sin(x), std::sin(lx)),
                          ulps(maths::cos(x), std::cos(lx)), ulps(maths::atan(x), std::atan(lx))});
        if (std::abs(x) < 1.5f) {
            worst = std::max(worst, ulps(maths::tan(x), std::tan(lx)));
        }
        const float y = static_cast<float>((i * 7919) % 20001 - 10000) * 0.0071f;
        worst_atan2 = std::max(
            worst_atan2, ulps(maths::atan2(y, x), std::atan2(static_cast<long double>(y), lx)));
    }
    EXPECT_LE(worst, 1.0);
    EXPECT_LE(worst_atan2, 2.0);
}

TEST(SimulationMaths, Atan2KeepsItsQuadrantsAndSignedZeros) {
    constexpr float pi = std::numbers::pi_v<float>;
    const struct {
        float y, x, want;
    } cases[] = {
        {0.0f, 1.0f, 0.0f},   {-0.0f, 1.0f, -0.0f},        {0.0f, -1.0f, pi},
        {-0.0f, -1.0f, -pi},  {1.0f, 0.0f, pi / 2},        {-1.0f, 0.0f, -pi / 2},
        {1.0f, 1.0f, pi / 4}, {-1.0f, -1.0f, -3 * pi / 4},
    };
    for (const auto& c : cases) {
        const float got = maths::atan2(c.y, c.x);
        EXPECT_EQ(got, c.want) << c.y << ", " << c.x;
        EXPECT_EQ(std::signbit(got), std::signbit(c.want)) << c.y << ", " << c.x;
    }
    EXPECT_DOUBLE_EQ(maths::atan2(1.0, 2.0), std::atan2(1.0, 2.0));
    EXPECT_DOUBLE_EQ(maths::atan2(-3.0, -0.5), std::atan2(-3.0, -0.5));
}

} // namespace
