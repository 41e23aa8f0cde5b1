#pragma once

#include "content/tracks/centre_line.hpp"
#include "content/tracks/track_data.hpp"
#include "geometry/vec2.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace content {

// A car steering 10 degrees on a 2.6 m wheelbase turns on about 14.7 m; twice that leaves room
// to carry speed and to drift through every corner.
inline constexpr double min_centre_radius_m = 30.0;
// Walls stand this far outside the driving surface.
inline constexpr double wall_margin_m = 0.5;
// Checkpoint zones are this deep along the driving direction.
inline constexpr double checkpoint_depth_m = 1.5;
// Half the length a car occupies at the start; it must fit between the start line's checkpoint
// and checkpoint 1.
inline constexpr double start_half_length_m = 2.5;
// The player's car starts this far past the start line when checkpoint 1 leaves room.
inline constexpr double start_distance_m = 5.0;
// Radius to give a flag's pickup zone, so a car on the centre line collects every flag.
inline constexpr double flag_pickup_radius_m = 2.5;
// Centre-line samples are about this far apart.
inline constexpr double centre_line_spacing_m = 1.0;

// A box in the world: `half_extents.x` along the direction `angle_deg` (degrees
// counter-clockwise from +x), `half_extents.y` across it.
struct oriented_box {
    geometry::vec2d centre;
    double angle_deg = 0.0;
    geometry::vec2d half_extents;
};

// Checkpoint number `number` (1..total_Positions in driving order) at arc length s, which
// climbs with the number up to one full lap at the last checkpoint on the start line.
struct checkpoint_gate {
    int number = 0;
    double s = 0.0;
    oriented_box box;
};

// Where a car is placed at the level start, facing the driving direction.
struct start_pose {
    geometry::vec2d position;
    double heading_deg = 0.0;
    double s = 0.0;
};

struct flag_spot {
    geometry::vec2d position;
    double s = 0.0;
};

// Everything a scene needs to lay out a track, derived from its data file.
struct track_geometry {
    explicit track_geometry(centre_line centre) : line(std::move(centre)) {}

    centre_line line;
    double half_width = 0.0;
    // Closed loops (the last point joins the first), one point per centre-line sample, both in
    // driving order: the track lies to the right of the left wall and to the left of the right
    // wall (reverse the right wall for a one-sided chain that collides on its right side).
    std::vector<geometry::vec2d> left_wall;
    std::vector<geometry::vec2d> right_wall;
    // In driving order; the last one lies on the start/finish line.
    std::vector<checkpoint_gate> checkpoints;
    oriented_box finish;
    start_pose player_start;
    std::optional<start_pose> opponent_start;
    std::vector<flag_spot> flags;
};

// Builds the geometry and refuses, with a data_error naming the file, a track a car cannot
// drive: corners tighter than min_centre_radius_m, walls that cross, or no room at the start.
track_geometry build_track_geometry(const track_data& track);

} // namespace content
