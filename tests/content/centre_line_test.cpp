/*
 * Tests the closed centre line built from control points, using circles because their length,
 * curvature and tangents are known exactly. The checks go from the sampled shape to arc positions
 * that wrap round the lap, then to nearest-point searches with and without a hint. Signs matter
 * throughout: left-hand bends and offsets to the left are positive, right-hand ones negative.
 */
#include "content/tracks/centre_line.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using content::centre_line;
using geometry::vec2d;

// Spaces the points evenly from (radius, 0) and stops one step short of the full turn, so the
// first point is not repeated at the end. With radius 10 and count 4 they are (10, 0), (0, 10),
// (-10, 0) and (0, -10), up to rounding; clockwise negates the angle and reverses the order.
std::vector<vec2d> circle(double radius, int count, bool clockwise = false) {
    std::vector<vec2d> points;
    for (int i = 0; i < count; ++i) {
        const double a = (clockwise ? -2.0 : 2.0) * geometry::pi<double> * i / count;
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

TEST(CentreLine, CircleHasItsLengthCurvatureAndTangents) {
    constexpr double radius = 60.0;
    const centre_line line(circle(radius, 40));
    EXPECT_NEAR(line.length(), 2.0 * geometry::pi<double> * radius, 0.05);
    EXPECT_NEAR(line.spacing(), 1.0, 0.01);
    EXPECT_NEAR(geometry::distance(line.samples().front().point, {radius, 0.0}), 0.0, 1e-9);
    for (const auto& sample : line.samples()) {
        EXPECT_NEAR(sample.curvature, 1.0 / radius, 0.02 / radius) << "at s " << sample.s;
        EXPECT_NEAR(sample.point.length(), radius, 0.01);
        // On a circle about the origin the direction to a point is its radius, which must be at
        // right angles to the tangent.
        EXPECT_NEAR(geometry::dot(sample.tangent, geometry::normalized(sample.point)), 0.0, 1e-4);
    }
    // Counter-clockwise: at (r, 0) the driver heads up the y axis.
    EXPECT_NEAR(line.heading_deg_at(0.0), 90.0, 0.1);
    const auto& control_s = line.control_point_s();
    ASSERT_EQ(control_s.size(), 40u);
    EXPECT_DOUBLE_EQ(control_s.front(), 0.0);
    // Point 10 of 40 lies a quarter of the way round, about 94.2 of 377.
    EXPECT_NEAR(control_s[10], line.length() / 4.0, 0.01);
}

TEST(CentreLine, ClockwiseLoopCurvesRight) {
    const centre_line line(circle(50.0, 30, true));
    for (const auto& sample : line.samples()) {
        EXPECT_LT(sample.curvature, 0.0);
    }
    EXPECT_NEAR(line.heading_deg_at(0.0), -90.0, 0.1);
}

TEST(CentreLine, ArcLengthWrapsAroundTheLap) {
    const centre_line line(circle(40.0, 24));
    const double lap = line.length();
    for (const double s : {0.0, 3.3, 100.0, lap - 0.5}) {
        EXPECT_NEAR(geometry::distance(line.point_at(s), line.point_at(s + lap)), 0.0, 1e-9);
        EXPECT_NEAR(geometry::distance(line.point_at(s), line.point_at(s - 2.0 * lap)), 0.0, 1e-9);
    }
    EXPECT_NEAR(line.wrap(-1.0), lap - 1.0, 1e-9);
    // The gap is signed and takes the short way over the start line: from lap - 1 to 1 is 2
    // forward, and the reverse is 2 back, not almost a whole lap.
    EXPECT_NEAR(line.ahead(lap - 1.0, 1.0), 2.0, 1e-9);
    EXPECT_NEAR(line.ahead(1.0, lap - 1.0), -2.0, 1e-9);
    EXPECT_NEAR(line.curvature_at(lap + 10.0), line.curvature_at(10.0), 1e-12);
}

TEST(CentreLine, NearestPointGivesArcPositionAndSide) {
    constexpr double radius = 60.0;
    const centre_line line(circle(radius, 40));
    const double angle = 1.0; // radians round from the start
    const vec2d out{(radius + 5.0) * std::cos(angle), (radius + 5.0) * std::sin(angle)};
    const vec2d in{(radius - 4.0) * std::cos(angle), (radius - 4.0) * std::sin(angle)};

    const auto outside = line.nearest(out);
    // Arc length is angle times radius, so 1 radian on a radius of 60 gives s near 60, whichever
    // side the point is on.
    EXPECT_NEAR(outside.s, angle * radius, 0.1);
    EXPECT_NEAR(outside.distance, 5.0, 0.01);
    EXPECT_NEAR(outside.lateral, -5.0, 0.01) << "outside a left-hand loop is on the right";
    EXPECT_EQ(outside.index, line.index_at(outside.s));

    const auto inside = line.nearest(in);
    EXPECT_NEAR(inside.lateral, 4.0, 0.01);

    const auto hinted = line.nearest(out, angle * radius + 3.0, 10.0);
    EXPECT_NEAR(hinted.s, outside.s, 1e-9);
    // A window around the wrong part of the lap only searches there.
    const auto elsewhere = line.nearest(out, angle * radius + 100.0, 10.0);
    // The hint is now at s 160, where the line is about 93 from the point, against 5 at the true
    // nearest spot, so the margin of 10 is passed easily.
    EXPECT_GT(elsewhere.distance, outside.distance + 10.0);
}

TEST(CentreLine, HintWindowCrossesTheStartLine) {
    const centre_line line(circle(50.0, 30));
    // The negative s wraps to 2 before the end of the lap, while the hint sits at 1. The search
    // has to reach back 3 across the start line and still report s near 312, not -2.
    const vec2d just_before_start = line.offset_point_at(-2.0, 1.0);
    const auto hit = line.nearest(just_before_start, 1.0, 6.0);
    EXPECT_NEAR(hit.s, line.length() - 2.0, 0.01);
    EXPECT_NEAR(hit.lateral, 1.0, 0.01);
}

TEST(CentreLine, RefusesTooFewOrRepeatedPoints) {
    EXPECT_THROW(centre_line(std::vector<vec2d>{{0, 0}, {10, 0}}), std::invalid_argument);
    EXPECT_THROW(centre_line(std::vector<vec2d>{{0, 0}, {10, 0}, {10, 0}, {0, 10}}),
                 std::invalid_argument);
}

} // namespace
