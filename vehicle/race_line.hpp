#pragma once

#include "engine/math.hpp"
#include "geometry/closed_line.hpp"

#include <array>
#include <cstddef>
#include <vector>

namespace vehicle {

// A closed centre line resampled at even spacing, with its curvature: what the AI drivers
// follow. Stations are arc lengths along the line from its first point, in metres; sides as
// geometry::closed_line has them (positive to the left).
class race_line {
public:
    // centre: the closed line's points in driving order (the last joins the first); width: the
    // drivable width across it. Throws std::invalid_argument for fewer than 3 points, a line
    // shorter than a few metres or a width that is not positive.
    race_line(const std::vector<engine::vec2>& centre, float width);

    float length() const { return line_.length(); }
    float width() const { return width_; }
    std::size_t samples() const { return line_.samples().size(); }
    float spacing() const { return line_.spacing(); }

    struct place {
        std::size_t sample = 0; // nearest sample
        float station = 0;
        float lateral = 0; // metres left of the line
    };
    // The place on the line nearest to p, searching around the sample hint (or everywhere).
    place locate(engine::vec2 p, std::size_t hint, bool everywhere) const;
    // Where a car following the line is now: near its last place, or, without one or when the
    // car is found farther off the line there than the line is wide (put somewhere else by a
    // restart or a revive, or driven without a follower for a while), anywhere on it.
    place follow(engine::vec2 p, const place* last) const;
    // The place locate finds searching everywhere, to the same bits, looked for round the sample
    // hint first (where the point was a step before): the rest of the line is looked at only
    // where it may come nearer.
    place locate_anywhere(engine::vec2 p, std::size_t hint) const;

    engine::vec2 point_at(float station) const { return line_.point_at(station); }
    // The direction and the curvature hold from one sample to the next: the drivers look ahead
    // by whole metres.
    engine::vec2 direction_at(float station) const { return at(station).tangent; }
    // The direction's heading, degrees counter-clockwise from +x.
    float heading_at(float station) const { return headings_[line_.index_at(station)]; }
    // 1/m, positive where the line turns left (counter-clockwise).
    float curvature_at(float station) const { return at(station).curvature; }
    float wrap(float station) const { return line_.wrap(station); }
    // Stations from a to b going forward, in -length/2 .. length/2.
    float ahead(float from, float to) const { return line_.ahead(from, to); }

private:
    // The search near a hint looks at the samples nearest the hint first, in rings this many
    // samples either side of it; it stops after a ring once no sample of the window beyond it
    // can be nearer.
    static constexpr std::array<std::size_t, 3> ring_reach{3, 8, 18};

    // The nearest sample of the search window around the hint, the first in the window's order
    // (from hint - window on) among equals.
    std::size_t nearest_in_window(engine::vec2 p, std::size_t hint) const;
    std::size_t nearest_in_range(engine::vec2 p, std::size_t first, std::size_t end) const;
    place projected(engine::vec2 p, std::size_t nearest) const;

    const geometry::closed_line<float>::sample& at(float station) const {
        return line_.samples()[line_.index_at(station)];
    }

    geometry::closed_line<float> line_;
    float width_ = 0;
    std::vector<float> headings_; // of each sample's direction, asked every step
    // For each sample and ring: how near the window's samples beyond the ring come to it (m).
    std::vector<std::array<float, ring_reach.size()>> clearance_;
    // The line in stretches of stretch_samples samples, each inside a circle, so a search of
    // the whole line can pass over those far from the point.
    static constexpr std::size_t stretch_samples = 16;
    struct stretch {
        engine::vec2 centre;
        float radius = 0;
    };
    std::vector<stretch> stretches_;
};

// What limits a car's speed in the bends and before them.
struct cornering {
    float lateral_accel = 9.81f; // m/s² the tyres hold sideways
    float braking_accel = 6.0f;  // m/s² planned braking
    float top_speed = 50;        // m/s
    // The front tyres reach their peak slip only while the steering has room for it beyond
    // the bend's own angle: with little lock a tight bend must be taken slower.
    float steer_lock = 35;  // degrees at speed
    float peak_slip = 8.5f; // degrees
    float wheelbase = 2.6f; // m
};

// Fastest speeds along a line for a car: limited by its side grip in the bends and by its
// brakes before them (m/s per sample).
class speed_plan {
public:
    // Works the plan out again; reuses its storage for a line of the same size.
    void plan(const race_line& line, const cornering& car);
    bool empty() const { return limits_.empty(); }
    float at(const race_line& line, float station) const;

private:
    std::vector<float> limits_;
};

} // namespace vehicle
