#pragma once

#include "content/vec2.hpp"

#include <cstddef>
#include <optional>
#include <span>

namespace content {

// Where two edges of closed polylines meet. Edge i runs from point i to point i + 1 (the last
// edge back to point 0).
struct crossing {
    std::size_t first_edge = 0;
    std::size_t second_edge = 0;
    vec2 point;
};

// First crossing of two non-neighbouring edges of one closed polyline, if any.
std::optional<crossing> find_self_crossing(std::span<const vec2> loop);

// First crossing of an edge of `a` with an edge of `b`, if any.
std::optional<crossing> find_crossing(std::span<const vec2> a, std::span<const vec2> b);

} // namespace content
