#pragma once

#include "engine/math.hpp"

#include <cstddef>
#include <vector>

namespace engine::render {

// How far from the drawn line, in device pixels, a dropped point may lie: too little to see.
constexpr float unseen_detail_pixels = 0.3f;

// Drops the points of a polyline that lie within tolerance of the straight line through their
// kept neighbours, so a road sampled every metre draws its straights as single segments. The
// first and last points always stay; a closed line's closing segment is checked too.
void simplify_polyline(const std::vector<vec2>& in, float tolerance, bool closed,
                       std::vector<vec2>& out);
// The same, as the indices of the points kept, in order.
void simplified_indices(const std::vector<vec2>& in, float tolerance, bool closed,
                        std::vector<std::size_t>& kept);

} // namespace engine::render
