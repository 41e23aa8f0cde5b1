#include "vehicle/race_line.hpp"

#include "maths/maths.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace vehicle {
namespace {

using engine::vec2;

constexpr float target_spacing = 1.0f; // m between samples
constexpr float min_line_length = 10.0f;
// Curvature is measured over this distance either side, which smooths kinks between points.
constexpr float curvature_span = 6.0f;    // m
constexpr std::size_t search_window = 40; // samples either side of the hint
// What the rings' stopping test allows for the rounding of the distances it compares (m).
constexpr float ring_margin = 0.01f;
constexpr float min_curvature = 1e-4f;
// However tight the bend, the front keeps some grip: the plan never asks for a crawl.
constexpr float min_front_share = 0.3f;
constexpr float rear_slip_share = 0.8f; // of the peak slip, at the rear at the limit

vec2 unit(vec2 v) {
    const float l = v.length();
    return l > 0 ? v * (1 / l) : vec2{0, 1};
}

// Neighbours round the closed line, without a division in the loops that run every frame.
std::size_t next_index(std::size_t i, std::size_t n) {
    return i + 1 == n ? 0 : i + 1;
}
std::size_t previous_index(std::size_t i, std::size_t n) {
    return i == 0 ? n - 1 : i - 1;
}

// The centre's polyline resampled at about target_spacing, each sample's direction towards the
// next and its curvature from the turn of the directions curvature_span either side.
geometry::closed_line<float> resample(const std::vector<vec2>& centre, float width) {
    if (centre.size() < 3) {
        throw std::invalid_argument("centre line: " + std::to_string(centre.size()) +
                                    " points given, at least 3 needed");
    }
    if (!(width > 0)) {
        throw std::invalid_argument("centre line width: " + std::to_string(width) +
                                    " must be positive");
    }
    std::vector<float> along(centre.size() + 1, 0);
    for (std::size_t i = 0; i < centre.size(); ++i) {
        along[i + 1] = along[i] + (centre[(i + 1) % centre.size()] - centre[i]).length();
    }
    const float length = along.back();
    if (length < min_line_length) {
        throw std::invalid_argument("centre line length: " + std::to_string(length) +
                                    " m is too short");
    }
    const auto n = static_cast<std::size_t>(std::max(3.0f, std::round(length / target_spacing)));
    const float spacing = length / static_cast<float>(n);
    std::vector<vec2> points;
    points.reserve(n);
    std::size_t seg = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float s = spacing * static_cast<float>(i);
        while (seg + 1 < centre.size() && along[seg + 1] <= s) {
            ++seg;
        }
        const vec2 a = centre[seg];
        const vec2 b = centre[(seg + 1) % centre.size()];
        const float span = along[seg + 1] - along[seg];
        const float t = span > 0 ? (s - along[seg]) / span : 0.0f;
        points.push_back(a + (b - a) * t);
    }
    const auto reach = static_cast<std::size_t>(std::max(1.0f, curvature_span / spacing));
    const auto shape = [reach, spacing](const auto& samples, std::size_t i) {
        const std::size_t count = samples.size();
        const auto direction = [&](std::size_t k) {
            return unit(samples[next_index(k, count)].point - samples[k].point);
        };
        const vec2 before = direction((i + count - reach % count) % count);
        const vec2 after = direction((i + reach) % count);
        const float turn = maths::atan2(cross(before, after), dot(before, after));
        return std::pair{direction(i), turn / (2 * static_cast<float>(reach) * spacing)};
    };
    return {points, length, shape};
}

} // namespace

race_line::race_line(const std::vector<vec2>& centre, float width)
    : line_(resample(centre, width)), width_(width) {
    const auto& samples = line_.samples();
    const std::size_t n = samples.size();
    headings_.reserve(n);
    for (const auto& sample : samples) {
        headings_.push_back(geometry::heading_deg(sample.tangent));
    }
    for (std::size_t first = 0; first < n; first += stretch_samples) {
        const std::size_t end = std::min(n, first + stretch_samples);
        vec2 low = samples[first].point;
        vec2 high = low;
        for (std::size_t i = first; i < end; ++i) {
            low = {std::min(low.x, samples[i].point.x), std::min(low.y, samples[i].point.y)};
            high = {std::max(high.x, samples[i].point.x), std::max(high.y, samples[i].point.y)};
        }
        const vec2 middle = (low + high) * 0.5f;
        float radius = 0;
        for (std::size_t i = first; i < end; ++i) {
            radius = std::max(radius, (samples[i].point - middle).length());
        }
        stretches_.push_back({middle, radius});
    }
    if (n <= 2 * search_window) {
        return; // searched whole every time
    }
    clearance_.resize(n);
    for (std::size_t h = 0; h < n; ++h) {
        const vec2 at = samples[h].point;
        float nearest_sq = std::numeric_limits<float>::infinity();
        std::size_t ring = ring_reach.size();
        for (std::size_t k = search_window; k > 0; --k) {
            if (ring > 0 && k == ring_reach[ring - 1]) {
                clearance_[h][--ring] = std::sqrt(nearest_sq);
            }
            const vec2 after = samples[h + k < n ? h + k : h + k - n].point - at;
            const vec2 before = samples[h >= k ? h - k : h + n - k].point - at;
            nearest_sq = std::min({nearest_sq, dot(after, after), dot(before, before)});
        }
    }
}

std::size_t race_line::nearest_in_range(vec2 p, std::size_t first, std::size_t end) const {
    const auto& samples = line_.samples();
    const std::size_t n = samples.size();
    const auto distance_sq = [&](std::size_t i) {
        const vec2 d = p - samples[i].point;
        return dot(d, d);
    };
    // The first nearest in the order searched, walked as one or two runs of the samples, so
    // the loop has no wrap test.
    std::size_t best = first;
    float best_d = distance_sq(first);
    const auto nearest_in = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const float dd = distance_sq(i);
            if (dd < best_d) {
                best_d = dd;
                best = i;
            }
        }
    };
    nearest_in(first + 1, std::min(end, n));
    if (end > n) {
        nearest_in(0, end - n);
    }
    return best;
}

// A car is seldom far from the sample it was nearest a step before: the rings round the hint
// usually settle it, with a few samples' distances instead of the window's 81. A ring settles
// it when every sample beyond it is farther from the car than the nearest found, by the
// triangle through the hint's sample: the found sample is then the window's nearest, the same
// one the whole window's walk finds.
std::size_t race_line::nearest_in_window(vec2 p, std::size_t hint) const {
    const auto& samples = line_.samples();
    const std::size_t n = samples.size();
    const auto distance_sq = [&](std::size_t i) {
        const vec2 d = p - samples[i].point;
        return dot(d, d);
    };
    const std::size_t h = hint % n;
    std::size_t best = h;
    float best_d = distance_sq(h);
    const float from_hint = std::sqrt(best_d);
    std::size_t reached = 0;
    for (std::size_t ring = 0; ring < ring_reach.size(); ++ring) {
        for (std::size_t k = reached + 1; k <= ring_reach[ring]; ++k) {
            // The sample before comes earlier in the window than any looked at yet and wins a
            // tie; the one after comes later and does not.
            const std::size_t before = h >= k ? h - k : h + n - k;
            if (const float dd = distance_sq(before); dd <= best_d) {
                best_d = dd;
                best = before;
            }
            const std::size_t after = h + k < n ? h + k : h + k - n;
            if (const float dd = distance_sq(after); dd < best_d) {
                best_d = dd;
                best = after;
            }
        }
        reached = ring_reach[ring];
        if (std::sqrt(best_d) + from_hint + ring_margin < clearance_[h][ring]) {
            return best;
        }
    }
    const std::size_t first = (h + n - search_window) % n;
    return nearest_in_range(p, first, first + 2 * search_window + 1);
}

race_line::place race_line::locate(vec2 p, std::size_t hint, bool everywhere) const {
    const auto& samples = line_.samples();
    const std::size_t n = samples.size();
    const bool whole = everywhere || n <= 2 * search_window;
    return projected(p, whole ? nearest_in_range(p, 0, n) : nearest_in_window(p, hint));
}

// Onto the segment ahead of the nearest sample, or the one behind it.
race_line::place race_line::projected(vec2 p, std::size_t best) const {
    const auto& samples = line_.samples();
    const std::size_t n = samples.size();
    place out;
    out.sample = best;
    const float spacing = line_.spacing();
    const vec2 dir = samples[best].tangent;
    const vec2 rel = p - samples[best].point;
    float t = dot(rel, dir);
    vec2 across_dir = dir;
    if (t < 0) {
        across_dir = samples[previous_index(best, n)].tangent;
        t = std::max(-spacing, dot(rel, across_dir));
    }
    t = std::min(t, spacing);
    out.station = wrap(samples[best].s + t);
    out.lateral = cross(across_dir, rel);
    return out;
}

race_line::place race_line::locate_anywhere(vec2 p, std::size_t hint) const {
    const auto& samples = line_.samples();
    const std::size_t n = samples.size();
    const auto distance_sq = [&](std::size_t i) {
        const vec2 d = p - samples[i].point;
        return dot(d, d);
    };
    // The nearest round the hint bounds the search; a stretch of the line farther than it all
    // through is passed over. Among samples as near, the first of the line's order wins, as in
    // the whole line's walk.
    std::size_t best = n <= 2 * search_window ? 0 : nearest_in_window(p, hint);
    float best_d = distance_sq(best);
    for (std::size_t k = 0; k < stretches_.size(); ++k) {
        const float off = (p - stretches_[k].centre).length() - stretches_[k].radius - ring_margin;
        if (off > 0 && off * off > best_d) {
            continue;
        }
        const std::size_t end = std::min(n, (k + 1) * stretch_samples);
        for (std::size_t i = k * stretch_samples; i < end; ++i) {
            const float dd = distance_sq(i);
            if (dd < best_d || (dd == best_d && i < best)) {
                best_d = dd;
                best = i;
            }
        }
    }
    return projected(p, best);
}

race_line::place race_line::follow(vec2 p, const place* last) const {
    if (last == nullptr) {
        return locate(p, 0, true);
    }
    const place near = locate(p, last->sample, false);
    return std::abs(near.lateral) > width_ ? locate(p, near.sample, true) : near;
}

void speed_plan::plan(const race_line& line, const cornering& car) {
    const std::size_t n = line.samples();
    limits_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float k = std::abs(line.curvature_at(line.spacing() * static_cast<float>(i)));
        const float bend_angle = car.wheelbase * k * engine::radians_to_degrees;
        // At the limit the car is turned into the bend by the rear's slip, which gives the
        // front wheels that much more angle to the travel.
        const float angle = car.steer_lock + car.peak_slip * rear_slip_share - bend_angle;
        const float room = std::clamp(angle / car.peak_slip, min_front_share, 1.0f);
        const float grip = car.lateral_accel * room;
        limits_[i] = std::min(car.top_speed, std::sqrt(grip / std::max(k, min_curvature)));
    }
    // Brake in time for every bend: twice round the loop so the start feels the end's bends.
    const float room = 2 * car.braking_accel * line.spacing();
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = n; k-- > 0;) {
            const float next = limits_[(k + 1) % n];
            limits_[k] = std::min(limits_[k], std::sqrt(next * next + room));
        }
    }
}

float speed_plan::at(const race_line& line, float station) const {
    const float s = line.wrap(station);
    const auto i = std::min(static_cast<std::size_t>(s / line.spacing()), limits_.size() - 1);
    return limits_[i];
}

} // namespace vehicle
