#pragma once

#include "engine/math.hpp"

#include <string>

namespace vehicle {

// The six body shapes a car can be drawn with, seen from above.
enum class body_style { hatch, rally, coupe, tourer, racer, supercar };

// One car of the garage as data.
struct car_spec {
    std::string name;
    engine::color colour;
    float top_speed = 200;         // km/h
    float acceleration = 5;        // m/s² pulling away in first gear, before the tyres give way
    float grip = 1;                // tyre friction coefficient
    float brakes = 9;              // m/s² at full brake, before the tyres give way
    float mass = 1200;             // kg
    engine::vec2 size{1.9f, 4.3f}; // m, width and length
    body_style style = body_style::hatch;
};

} // namespace vehicle
