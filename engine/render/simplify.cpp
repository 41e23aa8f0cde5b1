#include "engine/render/simplify.hpp"

#include <cmath>
#include <cstddef>

namespace engine::render {

namespace {

// Points looked at ahead of a kept point at most: bounds the work on very long straights.
constexpr std::size_t max_reach = 64;

float distance_to_line(vec2 p, vec2 a, vec2 b) {
    const vec2 ab = b - a;
    const float len = ab.length();
    if (len == 0) {
        return (p - a).length();
    }
    return std::fabs(ab.x * (p.y - a.y) - ab.y * (p.x - a.x)) / len;
}

} // namespace

void simplified_indices(const std::vector<vec2>& in, float tolerance, bool closed,
                        std::vector<std::size_t>& kept) {
    kept.clear();
    const std::size_t n = in.size();
    if (n < 3) {
        for (std::size_t i = 0; i < n; ++i) {
            kept.push_back(i);
        }
        return;
    }
    // For a closed line the first point comes again at the end, so the closing stretch is
    // simplified like any other.
    const std::size_t last = closed ? n : n - 1;
    const auto at = [&](std::size_t i) { return in[i % n]; };
    std::size_t anchor = 0;
    kept.push_back(0);
    while (anchor < last) {
        std::size_t reach = anchor + 1;
        while (reach < last && reach - anchor < max_reach) {
            const std::size_t next = reach + 1;
            bool fits = true;
            for (std::size_t k = anchor + 1; k < next && fits; ++k) {
                fits = distance_to_line(at(k), at(anchor), at(next)) <= tolerance;
            }
            if (!fits) {
                break;
            }
            reach = next;
        }
        if (reach < last || !closed) {
            kept.push_back(reach % n);
        }
        anchor = reach;
    }
}

void simplify_polyline(const std::vector<vec2>& in, float tolerance, bool closed,
                       std::vector<vec2>& out) {
    std::vector<std::size_t> kept;
    simplified_indices(in, tolerance, closed, kept);
    out.clear();
    for (const std::size_t i : kept) {
        out.push_back(in[i]);
    }
}

} // namespace engine::render
