/*
 * Derives walls, checkpoints, start poses and flag spots from the track data, and throws a
 * data_error for a track that a car could not drive. Everything is measured along one sampled
 * centre line, by arc length and sideways offset. Corners are checked before the walls are laid
 * out and the walls before checkpoints and starts, so the first error names the more basic
 * problem. The message helpers turn a spot on the lap back into the index of a control point that
 * a designer can edit.
 */
#include "content/tracks/track_geometry.hpp"

#include "content/loading/data_error.hpp"
#include "content/tracks/polyline_crossing.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace content {
namespace {

// Cars starting side by side sit this share of the track width off the centre line.
constexpr double start_lane_share = 0.25;

std::string metres(double value) {
    constexpr double tenths = 10.0;
    // Rounding comes first because adding zero only mends an exact -0.0: -0.04 becomes -0.0 here
    // and then prints as "0.0".
    const double rounded = std::round(value * tenths) / tenths;
    char text[32];
    // Adding zero turns a rounded -0.0 into 0.0.
    std::snprintf(text, sizeof text, "%.1f", rounded + 0.0);
    return text;
}

std::string where(geometry::vec2d p) {
    return "(" + metres(p.x) + ", " + metres(p.y) + ")";
}

// The control point nearest to arc length s, to point a designer at the spot.
std::size_t control_point_near(const centre_line& line, double s) {
    const auto& control_s = line.control_point_s();
    std::size_t best = 0;
    for (std::size_t i = 1; i < control_s.size(); ++i) {
        // The sign of the distance is dropped, so points behind s count as much as those in front.
        // On a tie the lower index stays.
        if (std::abs(line.ahead(s, control_s[i])) < std::abs(line.ahead(s, control_s[best]))) {
            best = i;
        }
    }
    return best;
}

std::string near_control_point(const track_data& track, const centre_line& line,
                               geometry::vec2d p) {
    // The index comes from the line's control points but is used on the track's own list, so the
    // two must match in order and count.
    const std::size_t i = control_point_near(line, line.nearest(p).s);
    return where(p) + ", near centre_line[" + std::to_string(i) + "] " +
           where(track.centre_line[i]);
}

void check_corners(const track_data& track, const centre_line& line) {
    const centre_line::sample* tightest = &line.samples().front();
    for (const auto& sample : line.samples()) {
        // Curvature is compared without its sign, so left and right turns count alike.
        if (std::abs(sample.curvature) > std::abs(tightest->curvature)) {
            tightest = &sample;
        }
    }
    // A curvature of -0.04 gives 25 m and is refused. A line with no curvature at all gives
    // infinity, which passes.
    const double radius = 1.0 / std::abs(tightest->curvature);
    if (radius < min_centre_radius_m) {
        throw data_error(track.source, "centre_line",
                         "corner radius " + metres(radius) + " m at " +
                             near_control_point(track, line, tightest->point) +
                             " is tighter than the " + metres(min_centre_radius_m) +
                             " m a car steering 10 degrees needs");
    }
}

void check_walls(const track_data& track, const track_geometry& g) {
    const auto complain = [&](const std::string& what, geometry::vec2d p) {
        throw data_error(track.source, "centre_line",
                         what + " at " + near_control_point(track, g.line, p) + " (width " +
                             metres(track.width) + " m)");
    };
    if (const auto c = find_self_crossing(g.left_wall)) {
        complain("the left wall crosses itself", c->point);
    }
    if (const auto c = find_self_crossing(g.right_wall)) {
        complain("the right wall crosses itself", c->point);
    }
    if (const auto c = find_crossing(g.left_wall, g.right_wall)) {
        complain("the left and right walls cross", c->point);
    }
}

// Reaches across to the walls, which stand at the same offset: a 12 m track gives 6.5 m to either
// side.
oriented_box gate_box(const centre_line& line, double s, double half_width) {
    return {line.point_at(s),
            line.heading_deg_at(s),
            {checkpoint_depth_m / 2.0, half_width + wall_margin_m}};
}

// The sideways shift moves only the position; heading and arc length stay those of the centre
// line.
start_pose pose_at(const centre_line& line, double s, double lateral) {
    return {line.offset_point_at(s, lateral), line.heading_deg_at(s), s};
}

// Cars start a few metres past the start line and before checkpoint 1, so the first
// checkpoint they enter is 1; an opponent with a head start stands further along.
void place_starts(const track_data& track, track_geometry& g) {
    // The car's centre must stay 3.25 m (0.75 + 2.5) clear of the checkpoint at either end, so the
    // spacing must be at least 6.5 m. A 300 m lap with 12 checkpoints has 25 m gaps and allows
    // centres from 3.25 to 21.75 m.
    const double gate_spacing = g.line.length() / track.level.total_Positions;
    const double first_centre = checkpoint_depth_m / 2.0 + start_half_length_m;
    const double last_centre = gate_spacing - first_centre;
    if (last_centre < first_centre) {
        throw data_error(track.source, "total_Positions",
                         std::to_string(track.level.total_Positions) + " checkpoints leave " +
                             metres(gate_spacing) + " m between checkpoints on a " +
                             metres(g.line.length()) + " m lap, a starting car needs " +
                             metres(2.0 * first_centre) + " m");
    }
    static_assert(start_distance_m >= checkpoint_depth_m / 2.0 + start_half_length_m);
    if (!track.opponent) {
        // On a short gap the car moves back: 7 m between checkpoints puts it at 3.75 m instead of
        // 5.
        g.player_start = pose_at(g.line, std::min(start_distance_m, last_centre), 0.0);
        return;
    }
    const double head_start = track.opponent->head_start_m;
    if (first_centre + head_start > last_centre) {
        throw data_error(track.source, "opponent.head_start_m",
                         metres(head_start) + " m does not fit: the cars have " +
                             metres(last_centre - first_centre) +
                             " m to spare between the start line and checkpoint 1");
    }
    // The player gives way so that the opponent still fits. With centres allowed up to 21.75 m and
    // a head start of 18 m, the player stands at 3.75 m and the opponent at 21.75 m. The check
    // above keeps the player from falling short of first_centre.
    const double player_s = std::min(start_distance_m, last_centre - head_start);
    const double lane = start_lane_share * track.width;
    g.player_start = pose_at(g.line, player_s, -lane);
    g.opponent_start = pose_at(g.line, player_s + head_start, lane);
}

} // namespace

track_geometry build_track_geometry(const track_data& track) {
    track_geometry g(centre_line(track.centre_line, centre_line_spacing_m));
    g.half_width = track.width / 2.0;
    // Comes before the walls, so that a corner that is too tight is reported as such and not as a
    // wall crossing it may cause.
    check_corners(track, g.line);

    const double wall_offset = g.half_width + wall_margin_m;
    for (const auto& sample : g.line.samples()) {
        const geometry::vec2d side = left_normal(sample.tangent) * wall_offset;
        g.left_wall.push_back(sample.point + side);
        g.right_wall.push_back(sample.point - side);
    }
    check_walls(track, g);

    const int gates = track.level.total_Positions;
    const double gate_spacing = g.line.length() / gates;
    // Numbering starts at 1 and the start line gets the highest number: four checkpoints on a 400
    // m lap lie at 100, 200, 300 and 400 m.
    for (int number = 1; number <= gates; ++number) {
        // Arc lengths climb to exactly one lap at the last checkpoint, the start line.
        const double s = number == gates ? g.line.length() : gate_spacing * number;
        g.checkpoints.push_back({number, s, gate_box(g.line, s, g.half_width)});
    }
    g.finish = gate_box(g.line, 0.0, g.half_width);
    place_starts(track, g);

    for (const auto& flag : track.flags) {
        // Turns the lap fraction into metres: 0.25 on a 400 m lap is 100 m.
        const double s = flag.at * g.line.length();
        g.flags.push_back({g.line.offset_point_at(s, flag.offset), s});
    }
    return g;
}

} // namespace content
