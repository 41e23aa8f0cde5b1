#pragma once

#include <cmath>

namespace content {

// A point or direction in the top-down world, in metres; x right, y up.
struct vec2 {
    double x = 0.0;
    double y = 0.0;

    friend constexpr vec2 operator+(vec2 a, vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr vec2 operator-(vec2 a, vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr vec2 operator*(vec2 a, double k) { return {a.x * k, a.y * k}; }
    friend constexpr vec2 operator*(double k, vec2 a) { return {a.x * k, a.y * k}; }
    friend constexpr bool operator==(vec2 a, vec2 b) = default;
};

constexpr double dot(vec2 a, vec2 b) {
    return a.x * b.x + a.y * b.y;
}
// z of the 3D cross product: positive when b turns left from a.
constexpr double cross(vec2 a, vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline double length(vec2 a) {
    return std::hypot(a.x, a.y);
}
inline double distance(vec2 a, vec2 b) {
    return length(b - a);
}
constexpr vec2 lerp(vec2 a, vec2 b, double t) {
    return a + (b - a) * t;
}
// The direction 90 degrees counter-clockwise of a: the left side when driving along a.
constexpr vec2 left_normal(vec2 a) {
    return {-a.y, a.x};
}

inline vec2 normalized(vec2 a) {
    const double len = length(a);
    return len > 0.0 ? a * (1.0 / len) : vec2{};
}

inline constexpr double pi = 3.14159265358979323846;
inline constexpr double degrees_per_radian = 180.0 / pi;

// Direction of a, in degrees counter-clockwise from +x.
inline double heading_deg(vec2 a) {
    return std::atan2(a.y, a.x) * degrees_per_radian;
}

} // namespace content
