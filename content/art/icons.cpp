/*
 * Holds a table that pairs each icon name with a function that paints it, and registers every
 * entry with a picture book. The painters describe their shapes in a unit square with y down, and
 * a placement function passed in at drawing time maps those points to the target. Stroke widths
 * and circle radii don't go through that mapping, so they are taken as fractions of the size
 * argument instead. Within an icon the parts are painted back to front, so the order of calls
 * decides what stays visible.
 */
#include "content/art/icons.hpp"

#include "engine/picture_book.hpp"
#include "engine/render/brush.hpp"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

namespace {

using engine::color;
using engine::rect;
using engine::two_pi;
using engine::vec2;
using engine::render::brush;

constexpr int star_points = 5;
// Share of the outer radius at which the notches between the star's points lie: 0.5 * 0.4 = 0.2 of
// the unit square.
constexpr float star_inner = 0.4f;
constexpr int rounded_corner_steps = 6;
constexpr int shackle_steps = 8;

// Scales only the colour channels and leaves alpha alone, so a shaded part is as see-through as
// the rest of its icon.
color darker(color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

using at_fn = engine::icon::placement;

// Takes the points by value, so they are mapped in place without touching the caller's list.
std::vector<vec2> placed(const at_fn& at, std::vector<vec2> unit) {
    for (vec2& p : unit) {
        p = at(p);
    }
    return unit;
}

// Works in target coordinates, not unit ones. The radius should be at most half the shorter side,
// or the corner centres pass each other and the outline crosses itself.
void rounded(brush& b, rect r, float radius, color tint) {
    std::vector<vec2> outline;
    // Each corner has its arc's centre and its starting angle in whole turns. They run clockwise
    // on screen from the top right, so the straight sides appear by themselves between one arc's
    // last point and the next arc's first.
    const std::pair<vec2, float> corners[] = {
        {{r.x + r.width - radius, r.y + radius}, -0.25f},
        {{r.x + r.width - radius, r.y + r.height - radius}, 0},
        {{r.x + radius, r.y + r.height - radius}, 0.25f},
        {{r.x + radius, r.y + radius}, 0.5f}};
    for (const auto& [centre, start] : corners) {
        for (int i = 0; i <= rounded_corner_steps; ++i) {
            // Each arc sweeps a quarter turn with both ends included: the top right one goes from
            // -0.25 (straight up) to 0 (right) in 15 degree steps, giving 7 points.
            const float a = two_pi * (start + 0.25f * static_cast<float>(i) /
                                                  static_cast<float>(rounded_corner_steps));
            outline.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
        }
    }
    b.fill_polygon(outline, tint);
}

// An arrow with a shaft pointing along dir (a unit step along x or y, y down), so it reads as
// "this way" and not as a play button.
void arrow(brush& b, const at_fn& at, vec2 dir, color c) {
    // Drawn pointing right about the centre, then turned.
    const auto turned = [&](std::vector<vec2> unit) {
        for (vec2& p : unit) {
            const vec2 d{p.x - 0.5f, p.y - 0.5f};
            // Rotates the offset from the centre by treating dir as a cosine and sine pair, so dir
            // must have length 1. For up, {0, -1}, the tip at (0.92, 0.5) lands on (0.5, 0.08).
            p = at({0.5f + d.x * dir.x - d.y * dir.y, 0.5f + d.x * dir.y + d.y * dir.x});
        }
        return unit;
    };
    b.fill_polygon(turned({{0.92f, 0.5f}, {0.5f, 0.88f}, {0.5f, 0.12f}}), c);
    // The shaft runs 0.02 into the head, so no gap shows where they meet.
    b.fill_polygon(turned({{0.1f, 0.38f}, {0.52f, 0.38f}, {0.52f, 0.62f}, {0.1f, 0.62f}}), c);
}

using drawing = decltype(engine::icon::draw);

const std::vector<std::pair<std::string_view, drawing>>& drawings() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. A new entry here is registered without further code.
    static const std::vector<std::pair<std::string_view, drawing>> all = {
        {"circle",
         [](brush& b, const at_fn& at, float size, color c) {
             b.fill_circle(at({0.5f, 0.5f}), size / 2, c);
         }},
        {"rounded",
         [](brush& b, const at_fn& at, float size, color c) {
             // Only two opposite corners are mapped and the arcs are built afterwards, so the
             // corners stay circular even when the panel is wider than it is tall.
             const vec2 tl = at({0, 0});
             const vec2 br = at({1, 1});
             rounded(b, {tl.x, tl.y, br.x - tl.x, br.y - tl.y}, size * 0.15f, c);
         }},
        {"arrow_left",
         [](brush& b, const at_fn& at, float, color c) {
             arrow(b, at, {-1, 0}, c);
         }},
        {"arrow_right",
         [](brush& b, const at_fn& at, float, color c) {
             arrow(b, at, {1, 0}, c);
         }},
        {"arrow_up",
         [](brush& b, const at_fn& at, float, color c) {
             arrow(b, at, {0, -1}, c);
         }},
        {"arrow_down",
         [](brush& b, const at_fn& at, float, color c) {
             arrow(b, at, {0, 1}, c);
         }},
        {"lock",
         [](brush& b, const at_fn& at, float size, color c) {
             std::vector<vec2> shackle{{0.3f, 0.5f}};
             // Half a circle from the left leg over the top, at y = 0.12, to the right leg.
             for (int i = 0; i <= shackle_steps; ++i) {
                 const float a = two_pi / 2 * static_cast<float>(i) / shackle_steps;
                 shackle.push_back({0.5f - 0.2f * std::cos(a), 0.32f - 0.2f * std::sin(a)});
             }
             shackle.push_back({0.7f, 0.5f});
             b.stroke(placed(at, shackle), size * 0.1f, false, c);
             // Painted after the shackle: its top edge at 0.45 hides the leg ends at 0.5.
             b.fill_polygon(
                 placed(at, {{0.18f, 0.45f}, {0.82f, 0.45f}, {0.82f, 0.92f}, {0.18f, 0.92f}}), c);
             b.fill_circle(at({0.5f, 0.66f}), size * 0.07f, darker(c, 0.3f));
         }},
        {"star",
         [](brush& b, const at_fn& at, float, color c) {
             std::vector<vec2> unit;
             // Ten points, 36 degrees apart, alternate between the outer and inner radius. The
             // quarter turn taken off puts the first one at the top, (0.5, 0.02). The outline is
             // concave, so this relies on fill_polygon accepting such shapes.
             for (int i = 0; i < star_points * 2; ++i) {
                 const float rad = (i % 2 == 0 ? 0.5f : 0.5f * star_inner);
                 const float a = two_pi * static_cast<float>(i) / (star_points * 2) - two_pi / 4;
                 unit.push_back({0.5f + rad * std::cos(a), 0.52f + rad * std::sin(a)});
             }
             b.fill_polygon(placed(at, unit), c);
         }},
        {"coin",
         [](brush& b, const at_fn& at, float size, color c) {
             // The full disc goes first; the smaller one over it leaves a darker rim 0.12 of the
             // size wide.
             b.fill_circle(at({0.5f, 0.5f}), size / 2, darker(c, 0.7f));
             b.fill_circle(at({0.5f, 0.5f}), size * 0.38f, c);
         }},
        {"flag",
         [](brush& b, const at_fn& at, float size, color c) {
             b.stroke(placed(at, {{0.22f, 0.08f}, {0.22f, 0.95f}}), size * 0.07f, false,
                      darker(c, 0.5f));
             // The cloth starts at 0.25, just inside the pole's right edge at 0.22 + 0.035 =
             // 0.255, so the two touch.
             b.fill_polygon(placed(at, {{0.25f, 0.1f}, {0.88f, 0.3f}, {0.25f, 0.5f}}), c);
         }},
        {"pause",
         [](brush& b, const at_fn& at, float, color c) {
             b.fill_polygon(
                 placed(at, {{0.2f, 0.15f}, {0.42f, 0.15f}, {0.42f, 0.85f}, {0.2f, 0.85f}}), c);
             b.fill_polygon(
                 placed(at, {{0.58f, 0.15f}, {0.8f, 0.15f}, {0.8f, 0.85f}, {0.58f, 0.85f}}), c);
         }},
        // A lever pulled up, its grip a ball: nothing like the pause button's two bars.
        {"handbrake",
         [](brush& b, const at_fn& at, float size, color c) {
             b.stroke(placed(at, {{0.15f, 0.85f}, {0.85f, 0.85f}}), size * 0.1f, false,
                      darker(c, 0.7f));
             b.stroke(placed(at, {{0.3f, 0.85f}, {0.68f, 0.3f}}), size * 0.13f, false, c);
             // Centred close to the lever's upper end and wider than it, so the ball covers the
             // end of the stroke.
             b.fill_circle(at({0.7f, 0.26f}), size * 0.15f, c);
         }},
        {"play",
         [](brush& b, const at_fn& at, float, color c) {
             b.fill_polygon(placed(at, {{0.25f, 0.12f}, {0.85f, 0.5f}, {0.25f, 0.88f}}), c);
         }},
        {"check",
         [](brush& b, const at_fn& at, float size, color c) {
             b.stroke(placed(at, {{0.15f, 0.55f}, {0.4f, 0.8f}, {0.88f, 0.22f}}), size * 0.14f,
                      false, c);
         }},
        {"cross",
         [](brush& b, const at_fn& at, float size, color c) {
             b.stroke(placed(at, {{0.18f, 0.18f}, {0.82f, 0.82f}}), size * 0.14f, false, c);
             b.stroke(placed(at, {{0.82f, 0.18f}, {0.18f, 0.82f}}), size * 0.14f, false, c);
         }},
        {"car",
         [](brush& b, const at_fn& at, float size, color c) {
             // Tyres and window have fixed colours and ignore the tint, but take its alpha so the
             // car fades as one.
             const color tyre{0.1f, 0.1f, 0.1f, c.a};
             b.fill_circle(at({0.27f, 0.72f}), size * 0.1f, tyre);
             b.fill_circle(at({0.73f, 0.72f}), size * 0.1f, tyre);
             // Covers the tyres above y = 0.68, leaving their lower parts showing beneath the
             // body.
             b.fill_polygon(placed(at, {{0.05f, 0.68f},
                                        {0.08f, 0.5f},
                                        {0.3f, 0.45f},
                                        {0.4f, 0.3f},
                                        {0.68f, 0.3f},
                                        {0.8f, 0.45f},
                                        {0.95f, 0.5f},
                                        {0.95f, 0.68f}}),
                            c);
             b.fill_polygon(
                 placed(at, {{0.43f, 0.35f}, {0.65f, 0.35f}, {0.74f, 0.46f}, {0.36f, 0.46f}}),
                 {0.6f, 0.8f, 0.95f, c.a});
         }},
    };
    return all;
}

} // namespace

void add_icons(engine::picture_book& book) {
    // The stretch flag hangs on this exact name, so renaming the panel in the table means changing
    // it here too.
    for (const auto& [name, draw] : drawings()) {
        // Panels fill their rectangle; the rest keep their shape, centred in it.
        book.add(name, {engine::icon{draw, name == "rounded"}});
    }
}

} // namespace content
