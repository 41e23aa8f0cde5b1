#pragma once

#include "geometry/constants.hpp"
#include "geometry/vec2.hpp"

#include <cmath>

namespace engine {

using vec2 = geometry::vec2;

struct vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend vec3 operator+(vec3 a, vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend vec3 operator-(vec3 a, vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend vec3 operator*(vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(vec3 a, vec3 b) = default;
    vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    friend bool operator==(color a, color b) = default;
    static constexpr color white() { return {1, 1, 1, 1}; }
    static constexpr color red() { return {1, 0, 0, 1}; }
    static constexpr color black() { return {0, 0, 0, 1}; }
};

// The engine measures angles in degrees and works in floats.
inline constexpr float two_pi = geometry::two_pi<float>;
inline constexpr float degrees_to_radians = geometry::degrees_to_radians<float>;
inline constexpr float radians_to_degrees = geometry::radians_to_degrees<float>;

// Rotates v by an angle in degrees, counter-clockwise.
inline vec2 rotate(vec2 v, float degrees) {
    const float r = degrees * degrees_to_radians;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace engine
