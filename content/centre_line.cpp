/*
 * Turns a loop of control points into evenly spaced samples of a smooth closed curve, then answers
 * questions about it by arc length. The constructor fits a spline, walks it in short steps to
 * measure it, places the samples, and takes tangents and curvature from their neighbours. Queries
 * wrap s onto the loop, find a sample by dividing by the spacing and blend it with the next one,
 * so they depend on sample i lying exactly i spacings from the start. The nearest-point search
 * goes the other way, from a position to s and a sideways offset.
 */
#include "content/centre_line.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace content {
namespace {

// The spline is first walked in steps this short to measure its arc length.
constexpr double measuring_step_m = 0.1;
// With three samples, the one before and the one after any sample are still different points,
// which the tangents need.
constexpr std::size_t min_samples = 3;
constexpr std::size_t min_control_points = 3;
constexpr double sixth = 1.0 / 6.0;

// Solves the cyclic tridiagonal system sub[i] x[i-1] + diag[i] x[i] + super[i] x[i+1] = rhs[i]
// (indices wrap), by Sherman-Morrison on top of the Thomas algorithm.
std::vector<geometry::vec2d> solve_cyclic(std::vector<double> sub, std::vector<double> diag,
                                          std::vector<double> super,
                                          std::vector<geometry::vec2d> rhs) {
    const std::size_t n = diag.size();
    const double corner_low = sub[0];        // row 0, column n-1
    const double corner_high = super[n - 1]; // row n-1, column 0
    // The sweep can't handle the two wrap-around corners, so they are split off as the product of
    // u = (gamma, 0, ..., corner_high) and v = (1, 0, ..., corner_low / gamma). The diagonal loses
    // what that product adds to it. With this gamma the first entry doubles, so it can't cancel to
    // zero.
    const double gamma = -diag[0];
    diag[0] -= gamma;
    diag[n - 1] -= corner_low * corner_high / gamma;
    std::vector<double> u(n, 0.0);
    u[0] = gamma;
    u[n - 1] = corner_high;
    // Forward sweep on both right-hand sides at once.
    std::vector<double> c(n);
    c[0] = super[0] / diag[0];
    rhs[0] = rhs[0] * (1.0 / diag[0]);
    u[0] /= diag[0];
    for (std::size_t i = 1; i < n; ++i) {
        const double m = diag[i] - sub[i] * c[i - 1];
        c[i] = super[i] / m;
        rhs[i] = (rhs[i] - rhs[i - 1] * sub[i]) * (1.0 / m);
        u[i] = (u[i] - sub[i] * u[i - 1]) / m;
    }
    // Counts from n - 2 down to 0; testing before the decrement keeps the unsigned index from
    // wrapping.
    for (std::size_t i = n - 1; i-- > 0;) {
        rhs[i] = rhs[i] - rhs[i + 1] * c[i];
        u[i] -= c[i] * u[i + 1];
    }
    // rhs now solves the system without corners, and u solves it for the split-off column.
    // Subtracting the right multiple of u puts the corners back.
    const double v_last = corner_low / gamma;
    const geometry::vec2d vx = rhs[0] + rhs[n - 1] * v_last;
    const double vu = u[0] + u[n - 1] * v_last;
    const geometry::vec2d factor = vx * (1.0 / (1.0 + vu));
    for (std::size_t i = 0; i < n; ++i) {
        rhs[i] = rhs[i] - factor * u[i];
    }
    return rhs;
}

// A closed interpolating cubic spline with chord-length knots: it passes through every control
// point and its curvature changes continuously, so no corner hides a kink between samples.
class closed_spline {
public:
    // Neighbouring points, the last and first included, must differ, because the slopes divide by
    // the chords between them. centre_line checks this before building the spline.
    explicit closed_spline(std::span<const geometry::vec2d> points)
        : points_(points.begin(), points.end()) {
        const std::size_t n = points_.size();
        for (std::size_t i = 0; i < n; ++i) {
            chords_.push_back(distance(points_[i], points_[(i + 1) % n]));
        }
        std::vector<double> sub(n), diag(n), super(n);
        std::vector<geometry::vec2d> rhs(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double before = chords_[(i + n - 1) % n];
            const double after = chords_[i];
            sub[i] = before;
            // Each diagonal entry is twice the sum of its two neighbours, so the solver needs no
            // pivoting.
            diag[i] = 2.0 * (before + after);
            super[i] = after;
            const geometry::vec2d slope_after = (points_[(i + 1) % n] - points_[i]) * (1.0 / after);
            const geometry::vec2d slope_before =
                (points_[i] - points_[(i + n - 1) % n]) * (1.0 / before);
            // The jump in slope at each point drives its second derivative. On a unit square the
            // one at (0, 0) comes out as (1.5, 1.5), pointing inwards.
            rhs[i] = (slope_after - slope_before) * 6.0;
        }
        second_ = solve_cyclic(std::move(sub), std::move(diag), std::move(super), std::move(rhs));
    }

    double chord(std::size_t span) const { return chords_[span]; }

    // u from 0 (at control point `span`) to 1 (at the next one).
    geometry::vec2d at(std::size_t span, double u) const {
        const std::size_t next = (span + 1) % points_.size();
        const double h = chords_[span];
        // a and b are the distances, in chord length, to the span's far and near ends. At u = 0, b
        // is 0 and the m0 terms cancel, leaving the control point itself. On the unit square,
        // halfway from (0, 0) to (1, 0) gives (0.5, -0.1875), as the curve bulges outwards.
        const double a = h * (1.0 - u);
        const double b = h * u;
        const geometry::vec2d m0 = second_[span];
        const geometry::vec2d m1 = second_[next];
        return m0 * (a * a * a * sixth / h) + m1 * (b * b * b * sixth / h) +
               (points_[span] * (1.0 / h) - m0 * (h * sixth)) * a +
               (points_[next] * (1.0 / h) - m1 * (h * sixth)) * b;
    }

private:
    std::vector<geometry::vec2d> points_;
    // Entry i is the distance from point i to the next, the last one closing the loop.
    std::vector<double> chords_;
    // Second derivatives at the control points, with chord length as the parameter.
    std::vector<geometry::vec2d> second_;
};

// A point of the measuring walk: which span, where in it, and the arc length so far.
struct measured_point {
    std::size_t span = 0;
    double u = 0.0;
    double s = 0.0;
};

// Signed curvature of the circle through three points.
double curvature_through(geometry::vec2d a, geometry::vec2d b, geometry::vec2d c) {
    // This is one over the circle's radius, positive for a left turn: (1, 0), (0, 1), (-1, 0) give
    // 2 * 2 / 4 = 1. Points in a line, or two that coincide, give 0.
    const double denominator = distance(a, b) * distance(b, c) * distance(a, c);
    return denominator > 0.0 ? 2.0 * cross(b - a, c - b) / denominator : 0.0;
}

} // namespace

centre_line::centre_line(std::span<const geometry::vec2d> control_points, double spacing_m) {
    const std::size_t n = control_points.size();
    if (n < min_control_points || !(spacing_m > 0.0)) {
        throw std::invalid_argument("centre_line needs three control points and a spacing");
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The last point is compared with the first as well, so a list must not repeat its start
        // to close the loop.
        if (control_points[i] == control_points[(i + 1) % n]) {
            throw std::invalid_argument("centre_line control points repeat");
        }
    }
    const closed_spline spline(control_points);

    std::vector<measured_point> walk;
    double s = 0.0;
    geometry::vec2d previous = spline.at(0, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        // A chord is longer than zero, so there is at least one step, and k == 0 records one arc
        // length for each control point.
        const auto steps = static_cast<std::size_t>(std::ceil(spline.chord(i) / measuring_step_m));
        for (std::size_t k = 0; k < steps; ++k) {
            const double u = static_cast<double>(k) / static_cast<double>(steps);
            const geometry::vec2d p = spline.at(i, u);
            s += distance(previous, p);
            previous = p;
            walk.push_back({i, u, s});
            if (k == 0) {
                control_s_.push_back(s);
            }
        }
    }
    length_ = s + distance(previous, spline.at(0, 0.0));
    // This end entry lies beyond the last sample's target, so the search below can't run off the
    // walk.
    walk.push_back({n - 1, 1.0, length_});

    const std::size_t count =
        std::max(min_samples, static_cast<std::size_t>(std::lround(length_ / spacing_m)));
    // The spacing is stretched to fit a whole number of samples: 100.4 m at 1 m gives 100 samples
    // 1.004 m apart, with no odd gap at the seam.
    spacing_ = length_ / static_cast<double>(count);
    samples_.resize(count);
    std::size_t j = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double target = spacing_ * static_cast<double>(i);
        // Targets only grow, so j carries on from the previous sample and the walk is passed once.
        while (walk[j + 1].s < target) {
            ++j;
        }
        const measured_point& a = walk[j];
        const measured_point& b = walk[j + 1];
        // When b opens the next span its u is 0, which is the same place as u = 1 on a's span.
        const double u_end = b.span == a.span ? b.u : 1.0;
        const double f = b.s > a.s ? (target - a.s) / (b.s - a.s) : 0.0;
        samples_[i].point = spline.at(a.span, a.u + (u_end - a.u) * f);
        samples_[i].s = target;
    }
    // A separate loop, because each sample needs the points on both sides of it to be placed
    // already.
    for (std::size_t i = 0; i < count; ++i) {
        const geometry::vec2d before = samples_[(i + count - 1) % count].point;
        const geometry::vec2d here = samples_[i].point;
        const geometry::vec2d after = samples_[(i + 1) % count].point;
        samples_[i].tangent = normalized(after - before);
        samples_[i].curvature = curvature_through(before, here, after);
    }
}

double centre_line::wrap(double s) const {
    // fmod keeps the sign, so negatives are lifted by one lap: on a 100 m loop, -5 becomes 95 and
    // 250 becomes 50.
    const double wrapped = std::fmod(s, length_);
    return wrapped < 0.0 ? wrapped + length_ : wrapped;
}

double centre_line::ahead(double from_s, double to_s) const {
    double d = wrap(to_s - from_s);
    // The shorter way round wins: on a 100 m loop, from 95 to 5 is 10 and from 5 to 95 is -10.
    // Exactly half a lap counts as ahead.
    if (d > length_ / 2.0) {
        d -= length_;
    }
    return d;
}

std::size_t centre_line::index_at(double s) const {
    const auto i = static_cast<std::size_t>(wrap(s) / spacing_);
    // Rounding just short of a full lap could give an index one past the end, hence the limit.
    return std::min(i, samples_.size() - 1);
}

geometry::vec2d centre_line::point_at(double s) const {
    const double w = wrap(s);
    const std::size_t i = index_at(w);
    const double f = (w - samples_[i].s) / spacing_;
    return lerp(samples_[i].point, samples_[(i + 1) % samples_.size()].point, f);
}

geometry::vec2d centre_line::tangent_at(double s) const {
    const double w = wrap(s);
    const std::size_t i = index_at(w);
    const double f = (w - samples_[i].s) / spacing_;
    // A blend of two unit vectors that differ is shorter than 1, so it is normalized again.
    return normalized(lerp(samples_[i].tangent, samples_[(i + 1) % samples_.size()].tangent, f));
}

double centre_line::heading_deg_at(double s) const {
    return heading_deg(tangent_at(s));
}

double centre_line::curvature_at(double s) const {
    const double w = wrap(s);
    const std::size_t i = index_at(w);
    const double f = (w - samples_[i].s) / spacing_;
    const double k0 = samples_[i].curvature;
    return k0 + (samples_[(i + 1) % samples_.size()].curvature - k0) * f;
}

geometry::vec2d centre_line::offset_point_at(double s, double lateral) const {
    // A positive lateral lies to the left of the direction of travel, matching the sign in hit.
    return point_at(s) + left_normal(tangent_at(s)) * lateral;
}

centre_line::hit centre_line::nearest(geometry::vec2d p) const {
    return nearest_in(p, 0, samples_.size());
}

centre_line::hit centre_line::nearest(geometry::vec2d p, double s_hint, double window_m) const {
    // A 10 m window at 2 m spacing reaches 5 samples each way, 11 segments in all. The count is
    // capped at one lap so that no segment is searched twice.
    const auto reach = static_cast<std::size_t>(std::ceil(std::max(window_m, 0.0) / spacing_));
    const std::size_t count = std::min(samples_.size(), 2 * reach + 1);
    const std::size_t hint = index_at(s_hint);
    // Adding a lap and reducing the reach keep the unsigned subtraction from going below zero:
    // hint 3, reach 5 and 100 samples start at 98.
    const std::size_t first = (hint + samples_.size() - reach % samples_.size()) % samples_.size();
    return nearest_in(p, first, count);
}

centre_line::hit centre_line::nearest_in(geometry::vec2d p, std::size_t first,
                                         std::size_t count) const {
    hit best;
    double best_squared = std::numeric_limits<double>::infinity();
    const std::size_t n = samples_.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = (first + k) % n;
        const geometry::vec2d a = samples_[i].point;
        const geometry::vec2d ab = samples_[(i + 1) % n].point - a;
        const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
        const geometry::vec2d q = a + ab * t;
        const double squared = dot(p - q, p - q);
        if (squared < best_squared) {
            best_squared = squared;
            best.index = i;
            // The end of the last segment is a full lap, which wraps back to 0.
            best.s = wrap(samples_[i].s + spacing_ * t);
            best.point = q;
        }
    }
    best.distance = std::sqrt(best_squared);
    // The sign gives the side, positive for left. The blended tangent can differ a little from the
    // segment's direction, so the size need not equal distance exactly.
    best.lateral = dot(p - best.point, left_normal(tangent_at(best.s)));
    return best;
}

} // namespace content
