#pragma once

#include "geometry/vec2.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace geometry {

// A closed line sampled evenly by arc length, such as a track's centre line. Arc length s runs
// from 0 at the first sample (the start line) in driving order round to length() and wraps:
// every query takes any s. Sides: a lateral offset is positive to the LEFT of the driving
// direction (counter-clockwise of it), and curvature is positive where the line turns left.
template <class T> class closed_line {
public:
    using vec = basic_vec2<T>;

    struct sample {
        vec point;
        vec tangent;     // unit, in driving direction
        T s = 0;         // arc length from the start line
        T curvature = 0; // 1/radius
    };

    // Where a point lies against the line.
    struct hit {
        std::size_t index = 0; // sample at or just before the nearest point
        T s = 0;               // arc length of the nearest point
        vec point;             // the nearest point itself
        T lateral = 0;         // signed distance, positive to the left
        T distance = 0;        // |lateral|
    };

    closed_line() = default;
    // Points evenly spaced along a loop of the given length, the last joining the first; the
    // tangents and curvatures come from `shape(samples, i)` once every point is in place, so a
    // builder can measure them in its own way.
    template <class Shape>
    closed_line(const std::vector<vec>& points, T length, Shape shape) : length_(length) {
        if (points.size() < min_samples || !(length > 0)) {
            throw std::invalid_argument("closed line: " + std::to_string(points.size()) +
                                        " samples over " + std::to_string(length) +
                                        ", at least 3 over a positive length needed");
        }
        spacing_ = length / static_cast<T>(points.size());
        samples_.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            samples_[i].point = points[i];
            samples_[i].s = spacing_ * static_cast<T>(i);
        }
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            const auto [tangent, curvature] = shape(samples_, i);
            samples_[i].tangent = tangent;
            samples_[i].curvature = curvature;
        }
    }

    T length() const { return length_; }
    T spacing() const { return spacing_; }
    const std::vector<sample>& samples() const { return samples_; }
    // The sample after i, round the loop.
    const sample& next(std::size_t i) const {
        return i + 1 == samples_.size() ? samples_[0] : samples_[i + 1];
    }

    T wrap(T s) const {
        // Most stations asked lie within a lap of the start: the same bits as the remainder's,
        // which is exact, without its cost.
        if (s >= 0 && s < length_) {
            return s;
        }
        if (s >= length_ && s < 2 * length_) {
            return s - length_;
        }
        if (s < 0 && s > -length_) {
            return s + length_;
        }
        const T wrapped = std::fmod(s, length_);
        return wrapped < 0 ? wrapped + length_ : wrapped;
    }
    // Signed arc distance from `from_s` forward to `to_s`, in (-length/2, length/2].
    T ahead(T from_s, T to_s) const {
        T d = wrap(to_s - from_s);
        if (d > length_ / 2) {
            d -= length_;
        }
        return d;
    }
    // The sample at or just before s.
    std::size_t index_at(T s) const {
        const auto i = static_cast<std::size_t>(wrap(s) / spacing_);
        return std::min(i, samples_.size() - 1);
    }
    // Between the samples, the line runs straight from one to the next.
    vec point_at(T s) const {
        const T w = wrap(s);
        const std::size_t i = index_at(w);
        return lerp(samples_[i].point, next(i).point, (w - samples_[i].s) / spacing_);
    }
    vec tangent_at(T s) const {
        const T w = wrap(s);
        const std::size_t i = index_at(w);
        return normalized(
            lerp(samples_[i].tangent, next(i).tangent, (w - samples_[i].s) / spacing_));
    }
    T curvature_at(T s) const {
        const T w = wrap(s);
        const std::size_t i = index_at(w);
        const T k0 = samples_[i].curvature;
        return k0 + (next(i).curvature - k0) * ((w - samples_[i].s) / spacing_);
    }
    // The point at arc length s moved `lateral` to the left.
    vec offset_point_at(T s, T lateral) const {
        return point_at(s) + left_normal(tangent_at(s)) * lateral;
    }

    // Nearest point over the whole line.
    hit nearest(vec p) const { return nearest_in(p, 0, samples_.size()); }
    // Nearest point within `window` of arc length around `s_hint`: the cheap query for a car
    // that knows roughly where it was last step.
    hit nearest(vec p, T s_hint, T window) const {
        const std::size_t n = samples_.size();
        const auto reach = static_cast<std::size_t>(std::ceil(std::max(window, T(0)) / spacing_));
        const std::size_t count = std::min(n, 2 * reach + 1);
        const std::size_t first = (index_at(s_hint) + n - reach % n) % n;
        return nearest_in(p, first, count);
    }

private:
    static constexpr std::size_t min_samples = 3;

    hit nearest_in(vec p, std::size_t first, std::size_t count) const {
        hit best;
        T best_squared = std::numeric_limits<T>::infinity();
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = (first + k) % samples_.size();
            const vec a = samples_[i].point;
            const vec ab = next(i).point - a;
            const T t = std::clamp(dot(p - a, ab) / dot(ab, ab), T(0), T(1));
            const vec q = a + ab * t;
            const T squared = dot(p - q, p - q);
            if (squared < best_squared) {
                best_squared = squared;
                best.index = i;
                best.s = wrap(samples_[i].s + spacing_ * t);
                best.point = q;
            }
        }
        best.distance = std::sqrt(best_squared);
        best.lateral = dot(p - best.point, left_normal(tangent_at(best.s)));
        return best;
    }

    std::vector<sample> samples_;
    T length_ = 0;
    T spacing_ = 0;
};

} // namespace geometry
