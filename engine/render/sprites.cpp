/*
 * Paints small built-in pictures as brush polygons, circles and strokes, looked up by name in one
 * table built on first use. A table entry works in the unit square and reaches the page only
 * through the mapping function it is handed, while radii and stroke widths, which that function
 * can't scale, come from a separate size. draw_sprite picks the mapping and the size for the
 * target rectangle, then runs the matching entry. sprite_names reads the same table, so a picture
 * added there is drawable and listed at once.
 */
#include "engine/render/sprites.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace engine::render {

namespace {

constexpr int star_points = 5;
// The inner points' distance from the centre as a share of the outer points'.
constexpr float star_inner = 0.4f;
// Steps per quarter circle; both ends are included, so a corner gives 7 points and the whole
// outline 28.
constexpr int rounded_corner_steps = 6;
constexpr int shackle_steps = 8;

// A picture drawn into the unit square: (0, 0) top left, (1, 1) bottom right.
using picture = std::function<void(brush&, const std::function<vec2(vec2)>&, float, color)>;

// Alpha stays as it is, so a shaded part fades together with the rest of its picture.
color darker(color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The points come in by value: they are mapped in place without touching the caller's unit
// coordinates.
std::vector<vec2> placed(const std::function<vec2(vec2)>& at, std::vector<vec2> unit) {
    for (vec2& p : unit) {
        p = at(p);
    }
    return unit;
}

// Joins four quarter arcs into one outline; the straight sides come from the step between one
// arc's last point and the next arc's first. The radius must not exceed half the shorter side, or
// the corner centres would pass each other.
void rounded(brush& b, rect r, float radius, color tint) {
    std::vector<vec2> outline;
    // Arc centres with their start angles in turns. With y down the angles run clockwise on
    // screen, so -0.25 points up and the corners follow from top right round to top left.
    const std::pair<vec2, float> corners[] = {
        {{r.x + r.width - radius, r.y + radius}, -0.25f},
        {{r.x + r.width - radius, r.y + r.height - radius}, 0},
        {{r.x + radius, r.y + r.height - radius}, 0.25f},
        {{r.x + radius, r.y + radius}, 0.5f}};
    for (const auto& [centre, start] : corners) {
        for (int i = 0; i <= rounded_corner_steps; ++i) {
            // Halfway through the first corner, i = 3 gives -0.25 + 0.125 = -0.125 turns, which
            // points up and to the right.
            const float a = two_pi * (start + 0.25f * static_cast<float>(i) /
                                                  static_cast<float>(rounded_corner_steps));
            outline.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
        }
    }
    b.fill_polygon(outline, tint);
}

// An arrow with a shaft pointing along dir (a unit step along x or y, y down), so it reads as
// "this way" and not as a play button.
void arrow(brush& b, const std::function<vec2(vec2)>& at, vec2 dir, color c) {
    // Drawn pointing right about the centre, then turned.
    const auto turned = [&](std::vector<vec2> unit) {
        for (vec2& p : unit) {
            // Turning happens about (0.5, 0.5) before the mapping to the page. For dir (0, -1) the
            // tip (0.92, 0.5) has d = (0.42, 0) and lands on (0.5, 0.08), at the top.
            const vec2 d{p.x - 0.5f, p.y - 0.5f};
            p = at({0.5f + d.x * dir.x - d.y * dir.y, 0.5f + d.x * dir.y + d.y * dir.x});
        }
        return unit;
    };
    // The head starts at 0.5 and the shaft ends at 0.52; this small overlap keeps a gap from
    // opening between the two polygons.
    b.fill_polygon(turned({{0.92f, 0.5f}, {0.5f, 0.88f}, {0.5f, 0.12f}}), c);
    b.fill_polygon(turned({{0.1f, 0.38f}, {0.52f, 0.38f}, {0.52f, 0.62f}, {0.1f, 0.62f}}), c);
}

const std::vector<std::pair<std::string_view, picture>>& pictures() {
    using at_fn = std::function<vec2(vec2)>;
    // Names must be in lower case here, since draw_sprite lowers the requested name before
    // comparing. The views point at string literals, so they stay valid for the whole run.
    static const std::vector<std::pair<std::string_view, picture>> all = {
        {"circle",
         [](brush& b, const at_fn& at, float size, color c) {
             b.fill_circle(at({0.5f, 0.5f}), size / 2, c);
         }},
        {"rounded",
         [](brush& b, const at_fn& at, float size, color c) {
             const vec2 tl = at({0, 0});
             const vec2 br = at({1, 1});
             // The corner radius follows the shorter side even when the panel is stretched, so a
             // long panel keeps circular corners.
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
             // The line starts at the foot of the left leg, climbs to (0.3, 0.32), bends over the
             // top at (0.5, 0.12) and comes down through (0.7, 0.32) to the right foot.
             std::vector<vec2> shackle{{0.3f, 0.5f}};
             for (int i = 0; i <= shackle_steps; ++i) {
                 const float a = two_pi / 2 * static_cast<float>(i) / shackle_steps;
                 shackle.push_back({0.5f - 0.2f * std::cos(a), 0.32f - 0.2f * std::sin(a)});
             }
             shackle.push_back({0.7f, 0.5f});
             b.stroke(placed(at, shackle), size * 0.1f, false, c);
             // The body's top edge at 0.45 lies above the feet at 0.5, so it covers the open ends
             // of the stroke.
             b.fill_polygon(
                 placed(at, {{0.18f, 0.45f}, {0.82f, 0.45f}, {0.82f, 0.92f}, {0.18f, 0.92f}}), c);
             b.fill_circle(at({0.5f, 0.66f}), size * 0.07f, darker(c, 0.3f));
         }},
        {"star",
         [](brush& b, const at_fn& at, float, color c) {
             std::vector<vec2> unit;
             // Even steps lie on the outer radius and odd ones on the inner. The quarter turn
             // taken off puts the first point straight up, at (0.5, 0.02).
             for (int i = 0; i < star_points * 2; ++i) {
                 const float rad = (i % 2 == 0 ? 0.5f : 0.5f * star_inner);
                 const float a = two_pi * static_cast<float>(i) / (star_points * 2) - two_pi / 4;
                 // The centre sits at 0.52 because the lower points reach only about 0.40 below
                 // it, while the top one reaches 0.5 above.
                 unit.push_back({0.5f + rad * std::cos(a), 0.52f + rad * std::sin(a)});
             }
             b.fill_polygon(placed(at, unit), c);
         }},
        {"coin",
         [](brush& b, const at_fn& at, float size, color c) {
             // The darker disc goes first; the face of radius 0.38 leaves a rim 0.12 wide around
             // it.
             b.fill_circle(at({0.5f, 0.5f}), size / 2, darker(c, 0.7f));
             b.fill_circle(at({0.5f, 0.5f}), size * 0.38f, c);
         }},
        {"flag",
         [](brush& b, const at_fn& at, float size, color c) {
             b.stroke(placed(at, {{0.22f, 0.08f}, {0.22f, 0.95f}}), size * 0.07f, false,
                      darker(c, 0.5f));
             // The cloth begins at 0.25, just inside the pole's right edge at 0.255, so the two
             // touch.
             b.fill_polygon(placed(at, {{0.25f, 0.1f}, {0.88f, 0.3f}, {0.25f, 0.5f}}), c);
         }},
        {"pause",
         [](brush& b, const at_fn& at, float, color c) {
             b.fill_polygon(
                 placed(at, {{0.2f, 0.15f}, {0.42f, 0.15f}, {0.42f, 0.85f}, {0.2f, 0.85f}}), c);
             b.fill_polygon(
                 placed(at, {{0.58f, 0.15f}, {0.8f, 0.15f}, {0.8f, 0.85f}, {0.58f, 0.85f}}), c);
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
             // Tyres and window have fixed colours and take only their alpha from the tint, so the
             // whole car fades evenly.
             const color tyre{0.1f, 0.1f, 0.1f, c.a};
             // Wheels come before the body, which then hides the part of them above 0.68.
             b.fill_circle(at({0.27f, 0.72f}), size * 0.1f, tyre);
             b.fill_circle(at({0.73f, 0.72f}), size * 0.1f, tyre);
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

// An unknown name draws nothing at all, so on false the caller can still paint something else in
// r.
bool draw_sprite(brush& b, std::string_view name, rect r, color tint) {
    std::string lower(name);
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (const auto& [known, draw] : pictures()) {
        if (known != lower) {
            continue;
        }
        // Square pictures keep their shape, centred in the rectangle; panels fill it.
        const bool fills = known == "rounded";
        // A 200 by 100 rectangle at the origin gives size 100, x0 = 50 and y0 = 0, so a square
        // picture spans x from 50 to 150. A filling one keeps w = 200 but still takes 100 as its
        // size.
        const float size = std::min(r.width, r.height);
        const float w = fills ? r.width : size;
        const float h = fills ? r.height : size;
        const float x0 = r.x + (r.width - w) / 2;
        const float y0 = r.y + (r.height - h) / 2;
        // The mapping refers to the locals above, so an entry may use it only while it runs and
        // must not store it.
        draw(
            b,
            [&](vec2 u) {
                return vec2{x0 + u.x * w, y0 + u.y * h};
            },
            size, tint);
        return true;
    }
    return false;
}

// The order is the table's, and the list is built once, on the first call.
const std::vector<std::string_view>& sprite_names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> n;
        for (const auto& entry : pictures()) {
            n.push_back(entry.first);
        }
        return n;
    }();
    return names;
}

} // namespace engine::render
