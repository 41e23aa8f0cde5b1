#pragma once

#include "engine/render/draw_list.hpp"

#include <vector>

namespace engine {
class picture_book;
}

namespace engine::render {

// How finely shapes are built: the anti-aliasing fringe (0 for hard edges) and the size of one
// pixel, both in layout units, and the most segments a circle gets.
struct brush_settings {
    float feather = 0;
    float pixel = 1;
    int max_circle_segments = 48;
    // Triangles wholly outside these bounds are left out (the world beyond the screen).
    bool cull = false;
    rect bounds{};
    // The named pictures it draws (see draw_icon); none when null.
    const picture_book* pictures = nullptr;
};

// Turns outlines in layout units into triangles of a draw list. With a feather, every edge gets
// a thin strip fading to transparent outside it, which smooths the edge on any device.
class brush {
public:
    brush(draw_list& list, brush_settings settings) : list_(&list), settings_(settings) {}

    draw_list& list() { return *list_; }
    const brush_settings& settings() const { return settings_; }
    // Layout units per device pixel.
    float pixel() const { return settings_.pixel; }

    void fill_polygon(const std::vector<vec2>& points, color tint);
    // Same, with a triangulation already made (three indices a triangle).
    void fill_polygon(const std::vector<vec2>& points, const std::vector<int>& triangles,
                      color tint);
    void stroke(const std::vector<vec2>& points, float width, bool closed, color tint);
    void fill_circle(vec2 centre, float radius, color tint);
    // A disc fading from the tint at its centre to transparent at its rim (smoke, glows).
    void soft_circle(vec2 centre, float radius, color tint);
    void fill_rect(rect r, color tint);
    void stroke_rect(rect r, float thickness, color tint);

    void quad(vertex a, vertex b, vertex c, vertex d);

    int circle_segments(float radius) const;

private:
    bool outside(vec2 lo, vec2 hi) const;
    void triangle(vertex a, vertex b, vertex c);
    void fringe(const std::vector<vec2>& inner, const std::vector<vec2>& outer, bool closed,
                color tint);

    draw_list* list_;
    brush_settings settings_;
};

// The points of a polyline moved sideways by distance (positive to the left of the direction
// of travel in a y-down frame), with mitred corners.
std::vector<vec2> offset_line(const std::vector<vec2>& points, float distance, bool closed);

} // namespace engine::render
