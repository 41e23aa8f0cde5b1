#include "content/tracks/centre_line.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace content {
namespace {

// The spline is first walked in steps this short to measure its arc length.
constexpr double measuring_step_m = 0.1;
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
    for (std::size_t i = n - 1; i-- > 0;) {
        rhs[i] = rhs[i] - rhs[i + 1] * c[i];
        u[i] -= c[i] * u[i + 1];
    }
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
            diag[i] = 2.0 * (before + after);
            super[i] = after;
            const geometry::vec2d slope_after = (points_[(i + 1) % n] - points_[i]) * (1.0 / after);
            const geometry::vec2d slope_before =
                (points_[i] - points_[(i + n - 1) % n]) * (1.0 / before);
            rhs[i] = (slope_after - slope_before) * 6.0;
        }
        second_ = solve_cyclic(std::move(sub), std::move(diag), std::move(super), std::move(rhs));
    }

    double chord(std::size_t span) const { return chords_[span]; }

    // u from 0 (at control point `span`) to 1 (at the next one).
    geometry::vec2d at(std::size_t span, double u) const {
        const std::size_t next = (span + 1) % points_.size();
        const double h = chords_[span];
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
    std::vector<double> chords_;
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
    const double denominator = distance(a, b) * distance(b, c) * distance(a, c);
    return denominator > 0.0 ? 2.0 * cross(b - a, c - b) / denominator : 0.0;
}

} // namespace

// The spline walked and sampled, before the line is shaped.
struct spline_samples {
    std::vector<geometry::vec2d> points;
    double length = 0.0;
    std::vector<double> control_s;
};

namespace {

// Walks the spline through the control points and places the samples evenly along it.
spline_samples sample_spline(std::span<const geometry::vec2d> control_points, double spacing_m) {
    const std::size_t n = control_points.size();
    if (n < min_control_points || !(spacing_m > 0.0)) {
        throw std::invalid_argument("centre_line needs three control points and a spacing");
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (control_points[i] == control_points[(i + 1) % n]) {
            throw std::invalid_argument("centre_line control points repeat");
        }
    }
    const closed_spline spline(control_points);

    spline_samples out;
    std::vector<measured_point> walk;
    double s = 0.0;
    geometry::vec2d previous = spline.at(0, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto steps = static_cast<std::size_t>(std::ceil(spline.chord(i) / measuring_step_m));
        for (std::size_t k = 0; k < steps; ++k) {
            const double u = static_cast<double>(k) / static_cast<double>(steps);
            const geometry::vec2d p = spline.at(i, u);
            s += distance(previous, p);
            previous = p;
            walk.push_back({i, u, s});
            if (k == 0) {
                out.control_s.push_back(s);
            }
        }
    }
    out.length = s + distance(previous, spline.at(0, 0.0));
    walk.push_back({n - 1, 1.0, out.length});

    const std::size_t count =
        std::max(min_samples, static_cast<std::size_t>(std::lround(out.length / spacing_m)));
    const double spacing = out.length / static_cast<double>(count);
    out.points.resize(count);
    std::size_t j = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double target = spacing * static_cast<double>(i);
        while (walk[j + 1].s < target) {
            ++j;
        }
        const measured_point& a = walk[j];
        const measured_point& b = walk[j + 1];
        const double u_end = b.span == a.span ? b.u : 1.0;
        const double f = b.s > a.s ? (target - a.s) / (b.s - a.s) : 0.0;
        out.points[i] = spline.at(a.span, a.u + (u_end - a.u) * f);
    }
    return out;
}

// Tangent and curvature from a sample's neighbours either side.
std::pair<geometry::vec2d, double>
shape_between_neighbours(const std::vector<centre_line::sample>& samples, std::size_t i) {
    const std::size_t count = samples.size();
    const geometry::vec2d before = samples[(i + count - 1) % count].point;
    const geometry::vec2d here = samples[i].point;
    const geometry::vec2d after = samples[(i + 1) % count].point;
    return {normalized(after - before), curvature_through(before, here, after)};
}

} // namespace

centre_line::centre_line(std::span<const geometry::vec2d> control_points, double spacing_m)
    : centre_line(sample_spline(control_points, spacing_m)) {}

centre_line::centre_line(spline_samples&& spline)
    : closed_line(spline.points, spline.length, shape_between_neighbours),
      control_s_(std::move(spline.control_s)) {}

} // namespace content
