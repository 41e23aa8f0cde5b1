#pragma once

#include "geometry/closed_line.hpp"
#include "geometry/vec2.hpp"

#include <span>
#include <vector>

namespace content {

struct spline_samples;

// The smoothed, closed centre line of a track: a closed cubic spline through the track file's
// control points, sampled evenly by arc length from the first control point (the start/finish
// line) in driving order. Sides, arc length and queries as geometry::closed_line has them.
class centre_line : public geometry::closed_line<double> {
public:
    // Passes a closed cubic spline through the control points (a loop in driving order, not
    // repeating the first point) and samples it about every `spacing_m` metres. Throws
    // std::invalid_argument for fewer than three points or a point repeating its predecessor.
    explicit centre_line(std::span<const geometry::vec2d> control_points, double spacing_m = 1.0);

    // Arc length at which each control point lies.
    const std::vector<double>& control_point_s() const { return control_s_; }
    double heading_deg_at(double s) const { return geometry::heading_deg(tangent_at(s)); }

private:
    explicit centre_line(spline_samples&& spline);

    std::vector<double> control_s_;
};

} // namespace content
