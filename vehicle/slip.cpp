#include "vehicle/slip.hpp"

#include <cmath>

namespace vehicle {
namespace {

float dot(engine::vec2 a, engine::vec2 b) {
    return a.x * b.x + a.y * b.y;
}
constexpr float radians_to_degrees = 1.0f / engine::degrees_to_radians;

} // namespace

float sideways_slip(engine::vec2 contact_velocity, engine::vec2 wheel_right) {
    const float speed = contact_velocity.length();
    if (speed < min_slip_speed) {
        return 0;
    }
    return dot(contact_velocity, wheel_right) / speed;
}

float slip_angle_degrees(engine::vec2 contact_velocity, engine::vec2 wheel_heading,
                         engine::vec2 wheel_right) {
    if (contact_velocity.length() < min_slip_speed) {
        return 0;
    }
    const float along = dot(contact_velocity, wheel_heading);
    const float across = dot(contact_velocity, wheel_right);
    return std::atan2(across, std::abs(along)) * radians_to_degrees;
}

} // namespace vehicle
