/*
 * Turns polygons, lines, circles and rectangles into triangles on the draw list the brush points
 * at. Rectangles go through the polygon and stroke code, and a line is the band between two offset
 * copies of its points. With a feather above 0, fringe() adds the fading strip along the edges.
 * When culling is on, shapes are tested against the bounds before they reach the list, as single
 * triangles, quads or whole circles.
 */
#include "engine/render/brush.hpp"

#include "engine/render/triangulate.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::render {

namespace {

// Sharp corners are cut off at this many half widths instead of growing long spikes.
constexpr float miter_limit = 4;
constexpr int min_circle_segments = 8;
// Circle segments per pixel of radius: keeps the chord error under half a pixel or so.
constexpr float segments_per_pixel_radius = 0.9f;
// A disc that fades out to its rim shows no corners even with few sides.
constexpr int max_soft_circle_segments = 16;

// Keeps the colour and drops only the alpha; a fade towards transparent black would darken on its
// way out.
color transparent(color c) {
    return {c.r, c.g, c.b, 0};
}

// A zero vector stays zero instead of being divided by zero, so two points in the same place give
// a zero direction.
vec2 normalized(vec2 v) {
    const float len = v.length();
    return len > 0 ? vec2{v.x / len, v.y / len} : vec2{0, 0};
}

// On the y-down canvas, travel to the right (1, 0) gives (0, -1), which points up.
vec2 left_normal(vec2 dir) {
    return {dir.y, -dir.x};
}

} // namespace

std::vector<vec2> offset_line(const std::vector<vec2>& points, float distance, bool closed) {
    const std::size_t n = points.size();
    std::vector<vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool has_prev = closed || i > 0;
        const bool has_next = closed || i + 1 < n;
        const vec2 p = points[i];
        // n is added before 1 is taken off because i is unsigned; for i = 0 this picks the last
        // point. On an open line of two or more points the wrapped neighbour is fetched but not
        // used.
        const vec2 prev = points[(i + n - 1) % n];
        const vec2 next = points[(i + 1) % n];
        const vec2 d_in = has_prev ? normalized(p - prev) : normalized(next - p);
        const vec2 d_out = has_next ? normalized(next - p) : d_in;
        const vec2 n_in = left_normal(d_in);
        const vec2 n_out = left_normal(d_out);
        vec2 miter = normalized(n_in + n_out);
        float along = miter.x * n_out.x + miter.y * n_out.y;
        // Where a line doubles straight back the two normals cancel and there is no mitre
        // direction, so the outgoing normal is used at the plain distance.
        if (miter.length() == 0 || along <= 0) {
            miter = n_out;
            along = 1;
        }
        // A turn of 120 degrees gives along 0.5 and a scale of 2; the limit takes hold once along
        // falls below 0.25.
        const float scale = std::min(1.0f / along, miter_limit);
        out[i] = p + miter * (distance * scale);
    }
    return out;
}

// Compares boxes only, so a slanted shape near a corner may be kept though none of it shows. A box
// that just touches the bounds counts as inside.
bool brush::outside(vec2 lo, vec2 hi) const {
    const rect& r = settings_.bounds;
    return settings_.cull &&
           (hi.x < r.x || hi.y < r.y || lo.x > r.x + r.width || lo.y > r.y + r.height);
}

void brush::triangle(vertex a, vertex b, vertex c) {
    const vec2 lo{std::min({a.position.x, b.position.x, c.position.x}),
                  std::min({a.position.y, b.position.y, c.position.y})};
    const vec2 hi{std::max({a.position.x, b.position.x, c.position.x}),
                  std::max({a.position.y, b.position.y, c.position.y})};
    if (!outside(lo, hi)) {
        list_->add_triangle(a, b, c);
    }
}

// Splits along the diagonal from a to c, so the corners must come in order round the outline. The
// quad is kept or left out as a whole.
void brush::quad(vertex a, vertex b, vertex c, vertex d) {
    const vec2 lo{std::min({a.position.x, b.position.x, c.position.x, d.position.x}),
                  std::min({a.position.y, b.position.y, c.position.y, d.position.y})};
    const vec2 hi{std::max({a.position.x, b.position.x, c.position.x, d.position.x}),
                  std::max({a.position.y, b.position.y, c.position.y, d.position.y})};
    if (outside(lo, hi)) {
        return;
    }
    list_->add_triangle(a, b, c);
    list_->add_triangle(a, c, d);
}

// inner[i] and outer[i] must belong to the same corner. Four points make 4 strips when closed and
// 3 when open. An open line must not be empty, since n - 1 is unsigned; stroke() turns away lines
// of fewer than two points.
void brush::fringe(const std::vector<vec2>& inner, const std::vector<vec2>& outer, bool closed,
                   color tint) {
    const std::size_t n = inner.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t j = (i + 1) % n;
        quad({inner[i], tint}, {inner[j], tint}, {outer[j], transparent(tint)},
             {outer[i], transparent(tint)});
    }
}

void brush::fill_polygon(const std::vector<vec2>& points, color tint) {
    fill_polygon(points, triangulate(points), tint);
}

// The indices must lie within points; they are not checked here. One or two left over at the end,
// short of a triangle, are ignored.
void brush::fill_polygon(const std::vector<vec2>& points, const std::vector<int>& triangles,
                         color tint) {
    if (points.size() < 3) {
        return;
    }
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        triangle({points[triangles[i]], tint}, {points[triangles[i + 1]], tint},
                 {points[triangles[i + 2]], tint});
    }
    if (settings_.feather > 0) {
        // A positive area is a clockwise turn on the y-down canvas: outward is then to the left.
        const float outward = signed_area2(points) > 0 ? 1.0f : -1.0f;
        fringe(points, offset_line(points, outward * settings_.feather, true), true, tint);
    }
}

// The points are the centre of the line: a width of 6 puts its sides at 3 and -3.
void brush::stroke(const std::vector<vec2>& points, float width, bool closed, color tint) {
    if (points.size() < 2) {
        return;
    }
    const float half = width / 2;
    const std::vector<vec2> left = offset_line(points, half, closed);
    const std::vector<vec2> right = offset_line(points, -half, closed);
    const std::size_t n = points.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t j = (i + 1) % n;
        quad({left[i], tint}, {left[j], tint}, {right[j], tint}, {right[i], tint});
    }
    if (settings_.feather > 0) {
        // The outer edges are offset from the original points, not from left and right, so their
        // corners lie on the same mitres. With half 3 and a feather of 1, the strips run from 3 to
        // 4 and from -3 to -4. The two ends of an open line get no strip.
        fringe(left, offset_line(points, half + settings_.feather, closed), closed, tint);
        fringe(right, offset_line(points, -half - settings_.feather, closed), closed, tint);
    }
}

// With a pixel of 1, a radius of 30 gives 27 segments, while a radius of 5 asks for 5 and is
// raised to 8. The inner max keeps the upper bound from falling below the lower one, which
// std::clamp does not allow.
int brush::circle_segments(float radius) const {
    const float pixels = radius / settings_.pixel;
    const int wanted = static_cast<int>(std::ceil(pixels * segments_per_pixel_radius));
    return std::clamp(wanted, min_circle_segments,
                      std::max(min_circle_segments, settings_.max_circle_segments));
}

void brush::fill_circle(vec2 centre, float radius, color tint) {
    const float reach = radius + settings_.feather;
    if (outside({centre.x - reach, centre.y - reach}, {centre.x + reach, centre.y + reach})) {
        return;
    }
    const int segments = circle_segments(radius);
    std::vector<vec2> ring(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = two_pi * static_cast<float>(i) / static_cast<float>(segments);
        ring[static_cast<std::size_t>(i)] = {centre.x + radius * std::cos(a),
                                             centre.y + radius * std::sin(a)};
    }
    for (int i = 0; i < segments; ++i) {
        const auto j = static_cast<std::size_t>((i + 1) % segments);
        // Goes straight to the list, past the test in triangle(), as the disc as a whole has
        // already been tested.
        list_->add_triangle({centre, tint}, {ring[static_cast<std::size_t>(i)], tint},
                            {ring[j], tint});
    }
    if (settings_.feather > 0) {
        std::vector<vec2> outer(ring.size());
        for (std::size_t i = 0; i < ring.size(); ++i) {
            // Each point moves straight out from the centre, so no mitre has to be worked out.
            outer[i] = centre + normalized(ring[i] - centre) * (radius + settings_.feather);
        }
        fringe(ring, outer, true, tint);
    }
}

// Needs no room for a feather in its test, since it is already transparent at the rim. It is
// stored as one disc with 8 to 16 sides, and the device chooses how to paint it.
void brush::soft_circle(vec2 centre, float radius, color tint) {
    if (outside({centre.x - radius, centre.y - radius}, {centre.x + radius, centre.y + radius})) {
        return;
    }
    list_->add_soft_disc(
        {centre, radius, tint, std::min(circle_segments(radius), max_soft_circle_segments)});
}

// The corners run clockwise and the two triangles share the diagonal from corner 0 to corner 2,
// which spares a call to triangulate().
void brush::fill_rect(rect r, color tint) {
    fill_polygon(
        {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}},
        {0, 1, 2, 0, 2, 3}, tint);
}

// The centre line runs half the thickness outside r, so the border surrounds r and, apart from a
// feather, covers none of it. For an r 100 wide and a thickness of 4, the line is 104 wide and its
// outer edge 108.
void brush::stroke_rect(rect r, float thickness, color tint) {
    const float h = thickness / 2;
    stroke({{r.x - h, r.y - h},
            {r.x + r.width + h, r.y - h},
            {r.x + r.width + h, r.y + r.height + h},
            {r.x - h, r.y + r.height + h}},
           thickness, true, tint);
}

} // namespace engine::render
