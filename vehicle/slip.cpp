/*
 * Measures how far a wheel's contact velocity points off its heading, as a sine or in degrees,
 * with both reading 0 below min_slip_speed.
 */
#include "vehicle/slip.hpp"

#include <cmath>

namespace vehicle {
namespace {} // namespace

float sideways_slip(engine::vec2 contact_velocity, engine::vec2 wheel_right) {
    const float speed = contact_velocity.length();
    // Also keeps the division below from meeting a zero speed.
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
    // Dropping the sign of along keeps the angle within -90 to 90 when rolling backwards: along
    // -10, across 1 gives about 5.7, not 174.3.
    return std::atan2(across, std::abs(along)) * engine::radians_to_degrees;
}

} // namespace vehicle
