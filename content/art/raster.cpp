/*
 * Paints convex polygons, lines and discs into an image by testing pixel centres. Each shape takes
 * a bounding box cut to the picture and visits the pixels in it, so a shape may lie partly or
 * wholly outside. Polygons have hard edges; lines and discs pass blend a strength that falls by
 * one for each pixel of distance.
 */
#include "content/art/raster.hpp"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// Half a pixel of soft edge on lines and discs.
constexpr double edge_softness = 0.5;

struct pixel_box {
    int x0, y0, x1, y1; // inclusive
};

// A shape wholly outside gives a box whose end lies before its start, so the callers' loops don't
// run: x from 120 to 130 on a picture 100 wide gives x0 = 120 and x1 = 99.
pixel_box clipped(const engine::rgba_image& picture, double min_x, double min_y, double max_x,
                  double max_y) {
    return {std::max(0, static_cast<int>(std::floor(min_x))),
            std::max(0, static_cast<int>(std::floor(min_y))),
            std::min(picture.width() - 1, static_cast<int>(std::ceil(max_x))),
            std::min(picture.height() - 1, static_cast<int>(std::ceil(max_y)))};
}

geometry::vec2d pixel_centre(int x, int y) {
    return {x + edge_softness, y + edge_softness};
}

} // namespace

void fill_convex(engine::rgba_image& picture, std::span<const geometry::vec2d> corners,
                 engine::color colour) {
    if (corners.size() < 3) {
        return;
    }
    double min_x = corners[0].x, max_x = corners[0].x, min_y = corners[0].y, max_y = corners[0].y;
    double area = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const geometry::vec2d p = corners[i];
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
        area += cross(p, corners[(i + 1) % corners.size()]);
    }
    // The sum is twice the signed area, and its sign tells which way the corners turn. Multiplying
    // by it below lets one test serve both windings; a centre exactly on an edge counts as inside.
    const double winding = area < 0.0 ? -1.0 : 1.0;
    const pixel_box box = clipped(picture, min_x, min_y, max_x, max_y);
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            const geometry::vec2d c = pixel_centre(x, y);
            bool inside = true;
            for (std::size_t i = 0; i < corners.size() && inside; ++i) {
                const geometry::vec2d a = corners[i];
                const geometry::vec2d b = corners[(i + 1) % corners.size()];
                inside = winding * cross(b - a, c - a) >= 0.0;
            }
            if (inside) {
                picture.blend(x, y, colour);
            }
        }
    }
}

void draw_line(engine::rgba_image& picture, geometry::vec2d a, geometry::vec2d b, double thickness,
               engine::color colour) {
    // For a thickness of 2.5 the reach is 1.75: a pixel centre 1.25 from the segment, on the
    // nominal edge, gets strength 0.5, and one beyond 1.75 gets a negative value.
    const double reach = thickness / 2.0 + edge_softness;
    const pixel_box box = clipped(picture, std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                                  std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach);
    const geometry::vec2d ab = b - a;
    const double ab_squared = dot(ab, ab);
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            const geometry::vec2d c = pixel_centre(x, y);
            // Clamping to the segment rounds the line's ends; when both ends coincide, t stays 0
            // and a round dot is drawn instead of dividing by zero.
            const double t =
                ab_squared > 0.0 ? std::clamp(dot(c - a, ab) / ab_squared, 0.0, 1.0) : 0.0;
            const double d = distance(c, a + ab * t);
            picture.blend(x, y, colour, reach - d);
        }
    }
}

void fill_disc(engine::rgba_image& picture, geometry::vec2d centre, double radius,
               engine::color colour) {
    const double reach = radius + edge_softness;
    const pixel_box box =
        clipped(picture, centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach);
    for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) {
            picture.blend(x, y, colour, reach - distance(pixel_centre(x, y), centre));
        }
    }
}

} // namespace content
