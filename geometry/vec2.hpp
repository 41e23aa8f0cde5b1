#pragma once

#include "geometry/constants.hpp"
#include "maths/maths.hpp"

#include <cmath>

namespace geometry {

// A point or direction in the top-down world, in metres; x right, y up. The running game works
// in floats (vec2); the tracks are built from their files in doubles (vec2d).
template <class T> struct basic_vec2 {
    T x = 0;
    T y = 0;

    friend constexpr basic_vec2 operator+(basic_vec2 a, basic_vec2 b) {
        return {a.x + b.x, a.y + b.y};
    }
    friend constexpr basic_vec2 operator-(basic_vec2 a, basic_vec2 b) {
        return {a.x - b.x, a.y - b.y};
    }
    friend constexpr basic_vec2 operator*(basic_vec2 a, T k) { return {a.x * k, a.y * k}; }
    friend constexpr basic_vec2 operator*(T k, basic_vec2 a) { return {a.x * k, a.y * k}; }
    friend constexpr bool operator==(basic_vec2 a, basic_vec2 b) = default;

    T length() const { return std::sqrt(x * x + y * y); }
    // The same point in another precision.
    template <class U> constexpr basic_vec2<U> as() const {
        return {static_cast<U>(x), static_cast<U>(y)};
    }
};

using vec2 = basic_vec2<float>;
using vec2d = basic_vec2<double>;

template <class T> constexpr T dot(basic_vec2<T> a, basic_vec2<T> b) {
    return a.x * b.x + a.y * b.y;
}
// z of the 3D cross product: positive when b turns left (counter-clockwise) from a.
template <class T> constexpr T cross(basic_vec2<T> a, basic_vec2<T> b) {
    return a.x * b.y - a.y * b.x;
}
template <class T> constexpr basic_vec2<T> lerp(basic_vec2<T> a, basic_vec2<T> b, T t) {
    return a + (b - a) * t;
}
// The direction 90 degrees counter-clockwise of a: the left side when moving along a.
template <class T> constexpr basic_vec2<T> left_normal(basic_vec2<T> a) {
    return {-a.y, a.x};
}
template <class T> T distance(basic_vec2<T> a, basic_vec2<T> b) {
    return (b - a).length();
}
// a scaled to length 1; the zero vector stays zero.
template <class T> basic_vec2<T> normalized(basic_vec2<T> a) {
    const T len = a.length();
    return len > 0 ? a * (1 / len) : basic_vec2<T>{};
}

// A turn counter-clockwise by a fixed angle, its cosine and sine worked out once for every
// vector it turns (a car's axes and wheels each physics step).
struct turning {
    float c = 1;
    float s = 0;

    static turning by_degrees(float degrees) {
        const float r = degrees * degrees_to_radians<float>;
        return {maths::cos(r), maths::sin(r)};
    }
    constexpr basic_vec2<float> operator()(basic_vec2<float> v) const {
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
};

// Direction of a, in degrees counter-clockwise from +x.
template <class T> T heading_deg(basic_vec2<T> a) {
    return maths::atan2(a.y, a.x) * radians_to_degrees<T>;
}
// An angle in degrees brought into [-180, 180], in the same time whatever its size; an odd
// half turn keeps its sign (540 is 180, -540 is -180). The remainder is exact, so the result is
// the angle less whole turns, to the bit. Not a number, and so an infinite angle, gives NaN.
template <class T> T wrap_degrees(T a) {
    constexpr T turn = 360;
    constexpr T half_turn = 180;
    if (a >= -half_turn && a <= half_turn) {
        return a; // most angles, without the remainder's cost
    }
    const T r = std::fmod(a, turn);
    if (r > half_turn) {
        return r - turn;
    }
    if (r < -half_turn) {
        return r + turn;
    }
    return r;
}

} // namespace geometry
