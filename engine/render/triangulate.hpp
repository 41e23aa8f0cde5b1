#pragma once

#include "engine/math.hpp"

#include <vector>

namespace engine::render {

// Splits a simple polygon (convex or not, either winding) into triangles: three indices into
// points per triangle. Degenerate outlines fall back to a fan, so something is always drawn.
std::vector<int> triangulate(const std::vector<vec2>& points);

// Twice the signed area: positive for counter-clockwise points in a y-up frame.
float signed_area2(const std::vector<vec2>& points);

} // namespace engine::render
