#pragma once

#include "geometry/constants.hpp"
#include "geometry/vec2.hpp"
#include "maths/maths.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// A colour with opacity, each channel from 0 to 1.
struct color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    friend bool operator==(color a, color b) = default;
    static constexpr color white() { return {1, 1, 1, 1}; }
    static constexpr color red() { return {1, 0, 0, 1}; }
    static constexpr color black() { return {0, 0, 0, 1}; }
    static constexpr color clear() { return {0, 0, 0, 0}; }
    // From channels of 0 to 255, as colour files and pictures hold them.
    static constexpr color from_bytes(int r, int g, int b, int a = byte_max) {
        return {static_cast<float>(r) / byte_max, static_cast<float>(g) / byte_max,
                static_cast<float>(b) / byte_max, static_cast<float>(a) / byte_max};
    }
    static constexpr int byte_max = 255;
};

// A channel of 0 to 1 as a byte, to the nearest (what from_bytes made comes back exactly).
inline std::uint8_t to_byte(float channel) {
    constexpr float top = color::byte_max;
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * top));
}

// The engine measures angles in degrees and works in floats.
inline constexpr float two_pi = geometry::two_pi<float>;
inline constexpr float degrees_to_radians = geometry::degrees_to_radians<float>;
inline constexpr float radians_to_degrees = geometry::radians_to_degrees<float>;

// Rotates v by an angle in degrees, counter-clockwise.
inline vec2 rotate(vec2 v, float degrees) {
    return geometry::turning::by_degrees(degrees)(v);
}

} // namespace engine
