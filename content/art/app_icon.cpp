/*
 * Paints the icon as layers in a raster, each covering what lies beneath it: tile, kerb, tyre
 * marks, car body, glass. Shapes are laid out in a unit square with y pointing down and scaled to
 * pixels just before each fill or line, so only that last step depends on the requested size.
 * Kerb, marks and car share one bend centre and one measure of progress round the quarter circle,
 * which keeps them lined up when a radius changes.
 */
#include "content/art/app_icon.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace content {

namespace {

using geometry::vec2d;

using engine::color;

constexpr color tile_colour = color::from_bytes(28, 32, 44);
constexpr color mark_colour = color::from_bytes(12, 12, 16, 200);
constexpr color kerb_colour = color::from_bytes(230, 60, 50);
constexpr color body_colour = color::from_bytes(255, 196, 40);
constexpr color glass_colour = color::from_bytes(40, 60, 90);

// In tile units: the tile is 1 wide, the bend's centre sits at its lower left.
constexpr double corner_radius = 0.18;
constexpr double bend_radius = 0.62;
constexpr double kerb_width = 0.05;
constexpr double mark_width = 0.035;
constexpr double mark_gap = 0.09; // between the two rear tyres' marks
constexpr double car_length = 0.34;
constexpr double car_width = 0.18;
constexpr double slide_deg = 28.0; // the car's nose points this far into the bend
constexpr int arc_steps = 24;

// The direction must have length 1, or the box grows with it. Corners come out in order round the
// edge, front pair first, as a polygon fill needs.
std::array<vec2d, 4> box(vec2d centre, vec2d along, double length, double width) {
    const vec2d across{-along.y, along.x};
    const vec2d l{along.x * length / 2, along.y * length / 2};
    const vec2d w{across.x * width / 2, across.y * width / 2};
    return {vec2d{centre.x + l.x + w.x, centre.y + l.y + w.y},
            vec2d{centre.x + l.x - w.x, centre.y + l.y - w.y},
            vec2d{centre.x - l.x - w.x, centre.y - l.y - w.y},
            vec2d{centre.x - l.x + w.x, centre.y - l.y + w.y}};
}

} // namespace

engine::rgba_image draw_app_icon(int size) {
    engine::rgba_image picture(size, size);
    const double s = size;
    const auto px = [s](vec2d p) { return vec2d{p.x * s, p.y * s}; };
    // The rounded tile: two crossing bars and a disc in each corner.
    const double r = corner_radius;
    const std::array<vec2d, 4> wide{vec2d{0, r}, vec2d{1, r}, vec2d{1, 1 - r}, vec2d{0, 1 - r}};
    const std::array<vec2d, 4> tall{vec2d{r, 0}, vec2d{1 - r, 0}, vec2d{1 - r, 1}, vec2d{r, 1}};
    for (const auto& bar : {wide, tall}) {
        std::array<vec2d, 4> corners{};
        for (std::size_t i = 0; i < bar.size(); ++i) {
            corners[i] = px(bar[i]);
        }
        fill_convex(picture, corners, tile_colour);
    }
    for (const vec2d c : {vec2d{r, r}, vec2d{1 - r, r}, vec2d{r, 1 - r}, vec2d{1 - r, 1 - r}}) {
        fill_disc(picture, px(c), r * s, tile_colour);
    }
    // The bend's kerb and the two tyre marks, quarter circles about the lower left corner.
    const vec2d centre{0.0, 1.0};
    // At t = 0 the point is straight above the centre and at t = 1 straight to its right, so
    // growing t runs clockwise on screen.
    const auto on_bend = [&](double radius, double t) {
        const double a = t * std::numbers::pi / 2;
        return px(vec2d{centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)});
    };
    // Neighbouring pieces share an end point, so the chain has no gaps. The kerb covers 81
    // degrees, about 3.4 per piece.
    const auto arc = [&](double radius, double from, double to, double width, color colour) {
        for (int i = 0; i < arc_steps; ++i) {
            const double t0 = from + (to - from) * i / arc_steps;
            const double t1 = from + (to - from) * (i + 1) / arc_steps;
            draw_line(picture, on_bend(radius, t0), on_bend(radius, t1), width * s, colour);
        }
    };
    arc(bend_radius + 0.2, 0.05, 0.95, kerb_width, kerb_colour);
    arc(bend_radius - mark_gap / 2, 0.08, 0.55, mark_width, mark_colour);
    arc(bend_radius + mark_gap / 2, 0.08, 0.55, mark_width, mark_colour);
    // The car at the marks' end, its nose turned into the bend.
    const double t = 0.62;
    // The direction of travel at t is (cos, sin) of the bend angle, so adding the slide turns the
    // nose towards the centre: 55.8 + 28 = 83.8 degrees, almost straight down.
    const double a = t * std::numbers::pi / 2 + slide_deg * std::numbers::pi / 180;
    const vec2d along{std::cos(a), std::sin(a)};
    const vec2d middle{centre.x + bend_radius * std::sin(t * std::numbers::pi / 2),
                       centre.y - bend_radius * std::cos(t * std::numbers::pi / 2)};
    const auto draw_box = [&](vec2d at, double length, double width, color colour) {
        std::array<vec2d, 4> corners = box(at, along, length, width);
        for (vec2d& c : corners) {
            c = px(c);
        }
        fill_convex(picture, corners, colour);
    };
    draw_box(middle, car_length, car_width, body_colour);
    // Moved towards the nose by 0.12 of the car's length, which shows which end is the front.
    const vec2d glass{middle.x + along.x * car_length * 0.12,
                      middle.y + along.y * car_length * 0.12};
    draw_box(glass, car_length * 0.28, car_width * 0.8, glass_colour);
    return picture;
}

} // namespace content
