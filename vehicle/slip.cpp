/*
 * Reduces a wheel's contact velocity to slip figures: tyre_force takes the ratio and the angle for
 * each wheel, then the controller passes the rear right ratio through drift_slip.
 */
#include "vehicle/slip.hpp"

#include "maths/maths.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {

float sideways_slip(engine::vec2 contact_velocity, engine::vec2 wheel_right) {
    const float speed = contact_velocity.length();
    // Also keeps the division below away from zero.
    if (speed < min_slip_speed) {
        return 0;
    }
    return dot(contact_velocity, wheel_right) / speed;
}

float drift_slip(float rear_right_sideways_slip, const body_motion& body) {
    if (body.touching || body.forward_speed < 0) {
        return 0;
    }
    // At 25 km/h the share is 0.5, so a slip of 0.18 counts as 0.09, under the drift threshold.
    const float share = std::clamp((body.speed - min_drift_slip_speed) /
                                       (full_drift_slip_speed - min_drift_slip_speed),
                                   0.0f, 1.0f);
    return rear_right_sideways_slip * share;
}

float slip_angle_degrees(engine::vec2 contact_velocity, engine::vec2 wheel_heading,
                         engine::vec2 wheel_right) {
    if (contact_velocity.length() < min_slip_speed) {
        return 0;
    }
    const float along = dot(contact_velocity, wheel_heading);
    const float across = dot(contact_velocity, wheel_right);
    // The absolute value keeps the angle within 90 degrees either side, so a wheel rolling
    // straight backwards reads 0, not 180.
    return maths::atan2(across, std::abs(along)) * engine::radians_to_degrees;
}

} // namespace vehicle
