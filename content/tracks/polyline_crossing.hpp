#pragma once

#include "geometry/vec2.hpp"

#include <cstddef>
#include <optional>
#include <span>

namespace content {

// Where two edges of closed polylines meet. Edge i runs from point i to point i + 1 (the last
// edge back to point 0).
struct crossing {
    std::size_t first_edge = 0;
    std::size_t second_edge = 0;
    geometry::vec2d point;
};

// First crossing of two non-neighbouring edges of one closed polyline, if any.
std::optional<crossing> find_self_crossing(std::span<const geometry::vec2d> loop);

// First crossing of an edge of `a` with an edge of `b`, if any.
std::optional<crossing> find_crossing(std::span<const geometry::vec2d> a,
                                      std::span<const geometry::vec2d> b);

} // namespace content
