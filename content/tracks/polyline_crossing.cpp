/*
 * Finds a point where a closed loop meets itself or another loop. Both searches cut loops into
 * edges tagged with a loop number and pass them to sweep, which sorts them by smallest x and runs
 * meet on the pairs that qualify. The answer is the first meeting in sweep order, not the first
 * along the loop.
 */
#include "content/tracks/polyline_crossing.hpp"

#include <algorithm>
#include <vector>

namespace content {
namespace {

// index and loop record where the edge came from, since sorting loses that order.
struct edge {
    geometry::vec2d a;
    geometry::vec2d b;
    std::size_t index = 0;
    int loop = 0;
    double min_x = 0.0;
    double max_x = 0.0;
};

// The modulo makes the last edge run back to the first point, so the loop must not repeat it.
std::vector<edge> edges_of(std::span<const geometry::vec2d> loop, int loop_id) {
    std::vector<edge> edges;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const geometry::vec2d a = loop[i];
        const geometry::vec2d b = loop[(i + 1) % loop.size()];
        edges.push_back({a, b, i, loop_id, std::min(a.x, b.x), std::max(a.x, b.x)});
    }
    return edges;
}

// Gives 1 or -1 for the two sides of the line through a and b, and 0 only when the product is
// exactly zero: there is no tolerance.
int side(geometry::vec2d a, geometry::vec2d b, geometry::vec2d p) {
    const double c = cross(b - a, p - a);
    return (c > 0.0) - (c < 0.0);
}

// A bounding-box test, which means "on the edge" only once side() has returned 0 for p.
bool within(geometry::vec2d a, geometry::vec2d b, geometry::vec2d p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Closed test: touching and overlapping count as meeting.
std::optional<geometry::vec2d> meet(const edge& e, const edge& f) {
    const int s1 = side(e.a, e.b, f.a);
    const int s2 = side(e.a, e.b, f.b);
    const int s3 = side(f.a, f.b, e.a);
    const int s4 = side(f.a, f.b, e.b);
    // Each edge separates the other's ends, so they are not parallel and the divisor is not zero.
    // For (0,0)-(2,0) and (1,-1)-(1,1) the fraction is 2/4, giving (1,0).
    if (s1 * s2 < 0 && s3 * s4 < 0) {
        const geometry::vec2d r = e.b - e.a;
        const geometry::vec2d q = f.b - f.a;
        return e.a + r * (cross(f.a - e.a, q) / cross(r, q));
    }
    if (s1 == 0 && within(e.a, e.b, f.a)) {
        return f.a;
    }
    if (s2 == 0 && within(e.a, e.b, f.b)) {
        return f.b;
    }
    if (s3 == 0 && within(f.a, f.b, e.a)) {
        return e.a;
    }
    if (s4 == 0 && within(f.a, f.b, e.b)) {
        return e.b;
    }
    return std::nullopt;
}

// Adjacent edges share an end point, which meet would report. In a loop of 10, edges 9 and 0 are
// adjacent too, with d = 9.
bool neighbours(const edge& e, const edge& f, std::size_t loop_size) {
    if (e.loop != f.loop) {
        return false;
    }
    const std::size_t d = e.index > f.index ? e.index - f.index : f.index - e.index;
    return d <= 1 || d == loop_size - 1;
}

// Sweep along x: only edges whose x ranges overlap are compared.
std::optional<crossing> sweep(std::vector<edge> edges, std::size_t self_loop_size,
                              bool same_loop_counts) {
    std::sort(edges.begin(), edges.end(),
              [](const edge& e, const edge& f) { return e.min_x < f.min_x; });
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // Stopping at the first edge that starts beyond max_x is right only because of the sort.
        for (std::size_t j = i + 1; j < edges.size() && edges[j].min_x <= edges[i].max_x; ++j) {
            const edge& e = edges[i];
            const edge& f = edges[j];
            const bool compare =
                same_loop_counts ? !neighbours(e, f, self_loop_size) : e.loop != f.loop;
            if (!compare) {
                continue;
            }
            if (const auto p = meet(e, f)) {
                // Restores a stable order: the first loop's edge, or the lower index within one
                // loop, comes first.
                const bool e_first = e.loop < f.loop || (e.loop == f.loop && e.index < f.index);
                return crossing{e_first ? e.index : f.index, e_first ? f.index : e.index, *p};
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<crossing> find_self_crossing(std::span<const geometry::vec2d> loop) {
    return sweep(edges_of(loop, 0), loop.size(), true);
}

// A loop lying wholly inside the other does not meet it, so the result is empty. The size passed
// as 0 is not used when same-loop pairs are skipped.
std::optional<crossing> find_crossing(std::span<const geometry::vec2d> a,
                                      std::span<const geometry::vec2d> b) {
    std::vector<edge> edges = edges_of(a, 0);
    const std::vector<edge> others = edges_of(b, 1);
    edges.insert(edges.end(), others.begin(), others.end());
    return sweep(std::move(edges), 0, false);
}

} // namespace content
