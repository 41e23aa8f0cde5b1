/*
 * Checks a closed loop of evenly spaced samples on a square whose answers can be worked out by
 * hand. The tests wrap positions into one lap, measure signed distances ahead, project points onto
 * the loop and back, and refuse unusable input. The square goes through the constructor's
 * callback, which works out each sample's direction from the finished list of points.
 */
#include "geometry/closed_line.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using line = geometry::closed_line<double>;
using geometry::vec2d;

// A 10 m by 10 m square driven counter-clockwise from (0, 0), one sample every 1 m.
line square() {
    std::vector<vec2d> points;
    const vec2d corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int side = 0; side < 4; ++side) {
        const vec2d a = corners[side];
        const vec2d b = corners[(side + 1) % 4];
        for (int k = 0; k < 10; ++k) {
            // k stops at 9, so a side leaves its end corner to the next side, and the last side
            // ends at (0, 1). That gives 40 distinct points for a length of 40 and no zero-length
            // step to normalize.
            points.push_back(lerp(a, b, k / 10.0));
        }
    }
    return line(points, 40, [](const std::vector<line::sample>& samples, std::size_t i) {
        // The modulo makes sample 39 look towards sample 0, so its direction is (0, -1); index 40
        // would be out of range.
        const vec2d ahead = samples[(i + 1) % samples.size()].point - samples[i].point;
        return std::pair{normalized(ahead), 0.0};
    });
}

TEST(ClosedLine, WrapsAndMeasuresAheadRoundTheStart) {
    const line l = square();
    EXPECT_DOUBLE_EQ(l.spacing(), 1);
    // The shorter way round gives the sign: 0 to 21 is 21 forward or 19 back, hence -19. Exactly
    // half a lap, 20, stays positive.
    const struct {
        double from, to, ahead;
    } cases[] = {
        {0, 5, 5}, {5, 0, -5}, {39, 1, 2}, {1, 39, -2}, {0, 20, 20}, {0, 21, -19}, {-1, 1, 2},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(l.ahead(c.from, c.to), c.ahead) << c.from << " to " << c.to;
    }
    // Within a lap either side the wrap takes a shortcut; each gives the remainder's very bits.
    for (const double s : {-1.0, 81.0, 0.0, -0.0, 40.0, 80.0, -40.0, 39.75, 79.75, -39.75, -0.25,
                           119.5, -41.0, 1e9 + 0.5, -1e9 - 0.5}) {
        const double remainder = std::fmod(s, 40.0);
        // fmod keeps the sign of s: -41 leaves -1, which becomes 39. -40 leaves -0.0, which is not
        // below zero and stays as it is; only a comparison of bits tells it from 0.0.
        const double expected = remainder < 0 ? remainder + 40 : remainder;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(l.wrap(s)), std::bit_cast<std::uint64_t>(expected))
            << s;
    }
    EXPECT_EQ(l.index_at(39.5), 39u);
    EXPECT_EQ(l.point_at(39.5), (vec2d{0, 0.5})) << "the last sample joins the first";
}

TEST(ClosedLine, LateralIsPositiveToTheLeftOfTheDrivingDirection) {
    const line l = square();
    const struct {
        const char* name;
        vec2d p;
        double s, lateral;
    } cases[] = {
        {"inside the loop, left of the first side", {4, 1}, 4, 1},
        {"outside the loop, right of the first side", {4, -2}, 4, -2},
        {"left of the second side", {9, 5}, 15, 1},
        {"right of the last side", {-0.5, 5.5}, 34.5, -0.5},
        {"right of the first side, just past the start", {0.5, -0.5}, 0.5, -0.5},
    };
    for (const auto& c : cases) {
        const line::hit everywhere = l.nearest(c.p);
        EXPECT_NEAR(everywhere.s, c.s, 1e-9) << c.name;
        EXPECT_NEAR(everywhere.lateral, c.lateral, 1e-9) << c.name;
        EXPECT_NEAR(everywhere.distance, std::abs(c.lateral), 1e-9) << c.name;
        // The hint lies 2 m past the answer, so handing the hint back would fail.
        const line::hit near_hint = l.nearest(c.p, c.s + 2, 5);
        EXPECT_NEAR(near_hint.s, c.s, 1e-9) << c.name << ", near a hint";
    }
    EXPECT_NEAR(l.nearest({0.5, -0.5}, 39, 3).s, 0.5, 1e-9) << "a hint behind the start";
    EXPECT_EQ(l.offset_point_at(4, 1), (vec2d{4, 1}));
}

TEST(ClosedLine, RefusesFewerThanThreeSamplesOrNoLength) {
    const auto flat = [](const std::vector<line::sample>&, std::size_t) {
        return std::pair{vec2d{1, 0}, 0.0};
    };
    // Each line breaks one rule alone: two samples with a good length, then three samples with
    // none.
    EXPECT_THROW(line({{0, 0}, {1, 0}}, 2, flat), std::invalid_argument);
    EXPECT_THROW(line({{0, 0}, {1, 0}, {2, 0}}, 0, flat), std::invalid_argument);
}

} // namespace
