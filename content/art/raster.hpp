#pragma once

#include "engine/rgba_image.hpp"
#include "geometry/vec2.hpp"

#include <span>

namespace content {

// Primitives in pixel coordinates (x right, y down; pixel (i, j) covers [i, i+1) x [j, j+1)).
// A convex polygon, either winding; pixels whose centre lies inside are painted.
void fill_convex(engine::rgba_image& picture, std::span<const geometry::vec2d> corners,
                 engine::color colour);
// A line `thickness` pixels wide with soft edges.
void draw_line(engine::rgba_image& picture, geometry::vec2d a, geometry::vec2d b, double thickness,
               engine::color colour);
void fill_disc(engine::rgba_image& picture, geometry::vec2d centre, double radius,
               engine::color colour);

} // namespace content
