/*
 * Cuts a polygon into triangles by ear clipping on a ring of point indices. The ring is first put
 * in counter-clockwise order, which lets the sign of a turn tell a convex corner from a hollow
 * one. Ears are then cut one at a time until three corners are left or no ear is found, and a fan
 * emits the remainder.
 */
#include "engine/render/triangulate.hpp"

#include <cstddef>

namespace engine::render {

namespace {

// Positive when b lies left of the line from o through a.
float cross(vec2 o, vec2 a, vec2 b) {
    return geometry::cross(a - o, b - o);
}

// Expects a, b and c counter-clockwise. Points on an edge count as inside, so a cut can't run
// through another corner.
bool inside_triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// A ring of 3 gives one triangle and a ring of 5 gives three, all sharing the first corner.
void fan(const std::vector<int>& ring, std::vector<int>& out) {
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        out.push_back(ring[0]);
        out.push_back(ring[i]);
        out.push_back(ring[i + 1]);
    }
}

} // namespace

// The shoelace sum, with the last point joined back to the first. The unit square (0, 0), (1, 0),
// (1, 1), (0, 1) gives 0 + 1 + 1 + 0 = 2; no points give 0.
float signed_area2(const std::vector<vec2>& points) {
    float sum = 0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const vec2 a = points[i];
        const vec2 b = points[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

std::vector<int> triangulate(const std::vector<vec2>& points) {
    std::vector<int> out;
    if (points.size() < 3) {
        return out;
    }
    std::vector<int> ring;
    ring.reserve(points.size());
    // Clockwise input is walked backwards, so the indices still refer to the caller's points.
    const bool ccw = signed_area2(points) >= 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        ring.push_back(static_cast<int>(ccw ? i : points.size() - 1 - i));
    }
    out.reserve((points.size() - 2) * 3);
    // Corners refused since the last ear was cut. A cut sets it back to zero, because it can make
    // an ear of a corner refused before.
    std::size_t misses = 0;
    std::size_t i = 0;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        if (misses > n) {
            break; // no ear left: a self-crossing outline
        }
        const int ia = ring[(i + n - 1) % n];
        const int ib = ring[i % n];
        const int ic = ring[(i + 1) % n];
        const vec2 a = points[ia];
        const vec2 b = points[ib];
        const vec2 c = points[ic];
        const float turn = cross(a, b, c);
        if (turn == 0) {
            // A point on a straight stretch adds no area: drop it.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
            // The next corner has moved into this slot; the remainder wraps to 0 when the last one
            // was removed.
            i = i % ring.size();
            continue;
        }
        bool ear = turn > 0;
        // Only corners still in the ring can block an ear, and the triangle's own three are
        // skipped by index.
        for (std::size_t k = 0; ear && k < n; ++k) {
            const int ip = ring[k];
            if (ip != ia && ip != ib && ip != ic && inside_triangle(points[ip], a, b, c)) {
                ear = false;
            }
        }
        if (ear) {
            out.push_back(ia);
            out.push_back(ib);
            out.push_back(ic);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
            misses = 0;
            i = i % ring.size();
        } else {
            ++misses;
            i = (i + 1) % n;
        }
    }
    fan(ring, out);
    return out;
}

} // namespace engine::render
