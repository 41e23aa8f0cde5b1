#pragma once

#include "engine/math.hpp"

#include <cstddef>
#include <vector>

namespace vehicle {

// A closed centre line resampled at even spacing, with its curvature: what the AI drivers
// follow. Stations are distances along the line from its first point, in metres.
class race_line {
public:
    // centre: the closed line's points in driving order (the last joins the first); width: the
    // drivable width across it. Throws std::invalid_argument for fewer than 3 points, a line
    // shorter than a few metres or a width that is not positive.
    race_line(const std::vector<engine::vec2>& centre, float width);

    float length() const { return length_; }
    float width() const { return width_; }
    std::size_t samples() const { return points_.size(); }
    float spacing() const { return spacing_; }

    struct place {
        std::size_t sample = 0; // nearest sample
        float station = 0;
        float offset = 0; // metres right of the line
    };
    // The place on the line nearest to p, searching around the sample hint (or everywhere).
    place locate(engine::vec2 p, std::size_t hint, bool everywhere) const;

    engine::vec2 point_at(float station) const;
    engine::vec2 direction_at(float station) const;
    // 1/m, positive where the line turns left (counter-clockwise).
    float curvature_at(float station) const;
    float wrap(float station) const;
    // Stations from a to b going forward, in -length/2 .. length/2.
    float ahead(float from, float to) const;

private:
    std::size_t index_at(float station) const;

    std::vector<engine::vec2> points_;
    std::vector<engine::vec2> directions_;
    std::vector<float> curvature_;
    float length_ = 0;
    float width_ = 0;
    float spacing_ = 1;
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
