#pragma once

#include <numbers>

namespace geometry {

// The circle's constants in the precision of the code using them: two_pi<float>, pi<double>.
template <class T> inline constexpr T pi = std::numbers::pi_v<T>;
template <class T> inline constexpr T two_pi = 2 * std::numbers::pi_v<T>;
template <class T> inline constexpr T degrees_to_radians = std::numbers::pi_v<T> / 180;
template <class T> inline constexpr T radians_to_degrees = 1 / degrees_to_radians<T>;

} // namespace geometry
