/*
 * Draws a track from above by painting layer over layer into one image. A frame worked out from
 * the walls' bounds turns world metres into pixels, and the drawing helpers work in metres until
 * they hand corners or end points to the raster primitives. The frame is returned with the pixels,
 * so a path in world metres can be laid over the finished picture later and still line up.
 */
#include "content/art/track_picture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace content {
namespace {

using engine::color;

// Checkpoint lines are faint so the surface stays readable.
constexpr float checkpoint_alpha = 60.0f / color::byte_max;
constexpr double border_px = 6.0;
// Corners tighter than this radius get kerbs.
constexpr double kerb_curvature = 1.0 / 70.0;
constexpr double kerb_width_m = 1.2;
constexpr std::size_t samples_per_kerb_stripe = 3;
constexpr double finish_square_m = 1.5;
constexpr double wall_thickness_m = 1.0;
// The minimum sizes in pixels keep walls and flags visible when the whole track is squeezed into a
// small picture.
constexpr double min_wall_px = 1.5;
constexpr double min_flag_px = 2.5;
constexpr double flag_outline_px = 1.0;
constexpr double car_half_width_m = 1.0;
constexpr double car_half_length_m = 2.25;
constexpr double nose_px = 1.5;
constexpr color dark = color::from_bytes(20, 20, 20);
constexpr color bright = color::from_bytes(245, 245, 245);

picture_frame fit(const track_geometry& g, int width, int height) {
    double min_x = std::numeric_limits<double>::infinity();
    double min_y = min_x;
    double max_x = -min_x;
    double max_y = -min_x;
    for (const auto* wall : {&g.left_wall, &g.right_wall}) {
        for (const geometry::vec2d p : *wall) {
            min_x = std::min(min_x, p.x);
            max_x = std::max(max_x, p.x);
            min_y = std::min(min_y, p.y);
            max_y = std::max(max_y, p.y);
        }
    }
    // The floor of one pixel keeps the scale positive even when the picture is narrower than its
    // two borders.
    const double usable_w = std::max(1.0, width - 2.0 * border_px);
    const double usable_h = std::max(1.0, height - 2.0 * border_px);
    // The tighter axis sets the scale for both, so the track keeps its shape. Walls spanning 200 m
    // by 100 m in a 1612 x 1212 picture leave 1600 x 1200 usable pixels: min(8, 12) gives 8 pixels
    // a metre.
    const double scale = std::min(usable_w / (max_x - min_x), usable_h / (max_y - min_y));
    const geometry::vec2d middle{(min_x + max_x) / 2.0, (min_y + max_y) / 2.0};
    // Half the picture, in metres, is stepped back from the middle of the track to find the top
    // left corner. It is added for y because the world's y runs up. With the 8 pixels a metre
    // above, the corner lies 100.75 m left of the middle and the leftmost wall lands at pixel 6,
    // just inside the border.
    return {scale, {middle.x - width / 2.0 / scale, middle.y + height / 2.0 / scale}};
}

// A strip of the track between lateral offsets `from` and `to`, over one sample step.
void fill_band(track_picture& out, const centre_line& line, std::size_t i, double from, double to,
               color colour) {
    const auto& samples = line.samples();
    const auto& a = samples[i];
    const auto& b = samples[(i + 1) % samples.size()];
    // Each end uses the normal of its own sample, so this strip ends on the same edge where the
    // next one begins, and bends show no wedge-shaped gaps.
    const geometry::vec2d na = left_normal(a.tangent);
    const geometry::vec2d nb = left_normal(b.tangent);
    const std::array corners{
        out.frame.to_pixel(a.point + na * from), out.frame.to_pixel(b.point + nb * from),
        out.frame.to_pixel(b.point + nb * to), out.frame.to_pixel(a.point + na * to)};
    fill_convex(out.pixels, corners, colour);
}

// A rectangle `half_length` along the unit direction `along` and `half_width` across it.
void fill_box(track_picture& out, geometry::vec2d centre, geometry::vec2d along, double half_length,
              double half_width, color colour) {
    const geometry::vec2d l = along * half_length;
    const geometry::vec2d w = left_normal(along) * half_width;
    const std::array corners{out.frame.to_pixel(centre + l + w), out.frame.to_pixel(centre - l + w),
                             out.frame.to_pixel(centre - l - w),
                             out.frame.to_pixel(centre + l - w)};
    fill_convex(out.pixels, corners, colour);
}

void draw_surface(track_picture& out, const track& shown) {
    const centre_line& line = shown.geometry.line;
    const double half = shown.geometry.half_width;
    const track_theme& theme = shown.data.theme;
    for (std::size_t i = 0; i < line.samples().size(); ++i) {
        fill_band(out, line, i, -half, half, theme.asphalt);
        // The sign of the curvature only tells left from right, so it is dropped: a tight corner
        // gets kerbs on both sides.
        if (std::abs(line.samples()[i].curvature) < kerb_curvature) {
            continue;
        }
        // Stripes are counted from the start of the centre line, not of the corner: samples 0 to 2
        // take the kerb colour, 3 to 5 the line colour, and so on.
        const bool stripe = (i / samples_per_kerb_stripe) % 2 == 0;
        const color kerb = stripe ? theme.kerb : theme.line;
        // The kerbs lie inside the track's half width and cover asphalt already painted, so they
        // must come after it.
        fill_band(out, line, i, half - kerb_width_m, half, kerb);
        fill_band(out, line, i, -half, -half + kerb_width_m, kerb);
    }
}

void draw_walls(track_picture& out, const track& shown) {
    const double thickness = std::max(min_wall_px, wall_thickness_m * out.frame.pixels_per_metre);
    const color colour = shown.data.theme.wall;
    for (const auto* wall : {&shown.geometry.left_wall, &shown.geometry.right_wall}) {
        for (std::size_t i = 0; i < wall->size(); ++i) {
            draw_line(out.pixels, out.frame.to_pixel((*wall)[i]),
                      out.frame.to_pixel((*wall)[(i + 1) % wall->size()]), thickness, colour);
        }
    }
}

// The angle is measured in the world's sense, with y up: 90 degrees gives (0, 1). The flip to the
// picture's y happens later, in to_pixel.
geometry::vec2d direction_of(double angle_deg) {
    const double a = angle_deg / geometry::radians_to_degrees<double>;
    return {std::cos(a), std::sin(a)};
}

void draw_checkpoints(track_picture& out, const track& shown) {
    const track_theme& theme = shown.data.theme;
    const color faint{theme.line.r, theme.line.g, theme.line.b, checkpoint_alpha};
    for (const auto& gate : shown.geometry.checkpoints) {
        // The box's y extent runs across the track, so the line spans the gate from side to side
        // and its depth is not shown.
        const geometry::vec2d across =
            left_normal(direction_of(gate.box.angle_deg)) * gate.box.half_extents.y;
        draw_line(out.pixels, out.frame.to_pixel(gate.box.centre + across),
                  out.frame.to_pixel(gate.box.centre - across), 1.0, faint);
    }
}

// Two rows of chequers across the track on the start/finish line.
void draw_finish(track_picture& out, const track& shown) {
    const oriented_box& finish = shown.geometry.finish;
    const geometry::vec2d along = direction_of(finish.angle_deg);
    const geometry::vec2d across = left_normal(along);
    const double half_width = shown.geometry.half_width;
    // Rounding the count up and then dividing the width by it makes whole squares fill the track
    // exactly. A half width of 5 m gives ceil(10 / 1.5) = 7 columns of about 1.43 m.
    const auto columns = static_cast<int>(std::ceil(2.0 * half_width / finish_square_m));
    const double square = 2.0 * half_width / columns;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The rows sit half a square behind and half a square ahead of the finish centre, so
            // they meet on the line itself.
            const geometry::vec2d centre = finish.centre + along * ((row - 0.5) * square) +
                                           across * (-half_width + (column + 0.5) * square);
            fill_box(out, centre, along, square / 2.0, square / 2.0,
                     (row + column) % 2 == 0 ? dark : bright);
        }
    }
}

void draw_flags(track_picture& out, const track& shown) {
    const double radius = std::max(min_flag_px, flag_pickup_radius_m * out.frame.pixels_per_metre);
    for (const auto& flag : shown.geometry.flags) {
        const geometry::vec2d p = out.frame.to_pixel(flag.position);
        // The larger dark disc goes first; the part the flag's disc leaves uncovered becomes its
        // outline.
        fill_disc(out.pixels, p, radius + flag_outline_px, dark);
        fill_disc(out.pixels, p, radius, flag_colour);
    }
}

void draw_car(track_picture& out, const start_pose& pose, color colour) {
    const geometry::vec2d along = direction_of(pose.heading_deg);
    fill_box(out, pose.position, along, car_half_length_m, car_half_width_m, colour);
    // The nose starts at the car's centre and is 4.5 m long, so half of it sticks out past the
    // front and shows the heading.
    draw_line(out.pixels, out.frame.to_pixel(pose.position),
              out.frame.to_pixel(pose.position + along * (2.0 * car_half_length_m)), nose_px,
              colour);
}

} // namespace

track_picture draw_track(const track& shown, int width, int height) {
    track_picture out{engine::rgba_image(width, height, shown.data.theme.ground),
                      fit(shown.geometry, width, height)};
    // Later layers cover earlier ones: the surface would hide the finish line and checkpoints if
    // it came after them, and the start places go on top of everything.
    draw_surface(out, shown);
    draw_walls(out, shown);
    draw_checkpoints(out, shown);
    draw_finish(out, shown);
    draw_flags(out, shown);
    draw_car(out, shown.geometry.player_start, player_start_colour);
    if (shown.geometry.opponent_start) {
        draw_car(out, *shown.geometry.opponent_start, opponent_start_colour);
    }
    return out;
}

void draw_path(track_picture& picture, std::span<const geometry::vec2d> path, double thickness_px,
               color colour) {
    // Each segment joins a point to the one before it, so an empty path or a single point draws
    // nothing, and the path is not closed into a loop.
    for (std::size_t i = 1; i < path.size(); ++i) {
        draw_line(picture.pixels, picture.frame.to_pixel(path[i - 1]),
                  picture.frame.to_pixel(path[i]), thickness_px, colour);
    }
}

} // namespace content
