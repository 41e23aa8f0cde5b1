#pragma once

#include "geometry/vec2.hpp"

#include <cstddef>
#include <span>
#include <vector>

namespace content {

// The smoothed, closed centre line of a track, sampled evenly by arc length. Arc length s runs
// from 0 at the first control point (the start/finish line) in driving order to length() and
// wraps around; every query accepts any s and wraps it.
class centre_line {
public:
    struct sample {
        geometry::vec2d point;
        geometry::vec2d tangent; // unit, in driving direction
        double s = 0.0;          // arc length from the start line
        double curvature = 0.0;  // 1/radius, positive where the line turns left
    };

    // Where a world point lies relative to the line.
    struct hit {
        std::size_t index = 0; // sample at or just before the nearest point
        double s = 0.0;        // arc length of the nearest point
        geometry::vec2d point; // the nearest point itself
        double lateral = 0.0;  // signed distance, positive to the left of the driving direction
        double distance = 0.0; // |lateral|
    };

    // Passes a closed cubic spline through the control points (a loop in driving order, not
    // repeating the first point) and samples it about every `spacing_m` metres. Throws
    // std::invalid_argument for fewer than three points or a point repeating its predecessor.
    explicit centre_line(std::span<const geometry::vec2d> control_points, double spacing_m = 1.0);

    double length() const { return length_; }
    double spacing() const { return spacing_; }
    const std::vector<sample>& samples() const { return samples_; }
    // Arc length at which each control point lies.
    const std::vector<double>& control_point_s() const { return control_s_; }

    double wrap(double s) const;
    // Signed arc distance from `from_s` forward to `to_s`, in (-length/2, length/2].
    double ahead(double from_s, double to_s) const;
    std::size_t index_at(double s) const;
    geometry::vec2d point_at(double s) const;
    geometry::vec2d tangent_at(double s) const;
    double heading_deg_at(double s) const;
    double curvature_at(double s) const;
    // The point at arc length s moved `lateral` metres to the left.
    geometry::vec2d offset_point_at(double s, double lateral) const;

    // Nearest point over the whole line.
    hit nearest(geometry::vec2d p) const;
    // Nearest point within `window_m` of arc length around `s_hint`: the cheap query for a car
    // that knows roughly where it was last step.
    hit nearest(geometry::vec2d p, double s_hint, double window_m) const;

private:
    hit nearest_in(geometry::vec2d p, std::size_t first, std::size_t count) const;

    std::vector<sample> samples_;
    std::vector<double> control_s_;
    double length_ = 0.0;
    double spacing_ = 0.0;
};

} // namespace content
