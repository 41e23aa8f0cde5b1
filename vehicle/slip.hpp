#pragma once

#include "engine/math.hpp"

namespace vehicle {

// The slip quantities of a wheel, all measured at its ground contact point, in the frame of
// the wheel: heading is the way the wheel rolls (the car's forward, turned by the steering
// angle on the front wheels), right is the heading turned a quarter to the right.
//
// - Slip angle: the angle between the heading and the contact point's velocity, in degrees,
//   positive when the contact point moves towards the wheel's right. 0 for a rolling wheel.
// - Slip ratio: how much faster the tyre surface turns than the ground passes under it,
//   (surface speed - ground speed along the heading) / |ground speed along the heading|.
//   0 rolling freely, -1 locked (handbrake, hard braking), above 0 spinning under power.
//   The tyre model does not spin the wheels itself; it infers the ratio from how much of the
//   tyre's grip the longitudinal force asks for (see tyre_model.hpp).
// - Sideways slip: the contact point's velocity across the wheel divided by the magnitude of
//   its velocity, (v . right) / |v|; dimensionless, the sine of the slip angle, from -1 to 1.
//   0 while the contact point moves slower than min_slip_speed (a car at rest does not slide).
//
// The rear right wheel's sideways slip decides whether a physics step drifts, as the drift
// slip below: a wheel scrubbed sideways at walking pace, against a wall or while the car rolls
// backwards slips too, but the car is not drifting.
constexpr float min_slip_speed = 0.5f; // m/s
constexpr float drift_slip_threshold = 0.1f;
// The drift slip is none up to min_drift_slip_speed and the whole sideways slip from
// full_drift_slip_speed on, eased between, so a slide that slows through a hairpin fades out
// (a wide one lasts longer) rather than stopping dead at one speed.
constexpr float min_drift_slip_speed = 20 / 3.6f;  // m/s
constexpr float full_drift_slip_speed = 30 / 3.6f; // m/s

struct wheel_slip {
    float slip_angle = 0; // degrees
    float slip_ratio = 0;
    float sideways_slip = 0;
};

float sideways_slip(engine::vec2 contact_velocity, engine::vec2 wheel_right);

// How the car's body moves, as far as the drift slip cares.
struct body_motion {
    float speed = 0;         // m/s, magnitude
    float forward_speed = 0; // m/s along the car's heading, negative rolling backwards
    bool touching = false;   // pressed against a wall or another car
};
// The rear right wheel's sideways slip as the drift rule counts it: none while the car rolls
// backwards or touches something solid, and eased in with the car's speed (see above).
float drift_slip(float rear_right_sideways_slip, const body_motion& body);
float slip_angle_degrees(engine::vec2 contact_velocity, engine::vec2 wheel_heading,
                         engine::vec2 wheel_right);
// A step drifts when the magnitude of the rear right wheel's sideways slip exceeds the
// threshold.
constexpr bool is_drift(float rear_right_sideways_slip) {
    return rear_right_sideways_slip > drift_slip_threshold ||
           rear_right_sideways_slip < -drift_slip_threshold;
}

} // namespace vehicle
