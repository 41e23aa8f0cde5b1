#pragma once

#include "engine/math.hpp"
#include "vehicle/slip.hpp"
#include "vehicle/vehicle_params.hpp"

namespace vehicle {

// One wheel's situation for one physics step.
struct tyre_input {
    engine::vec2 contact_velocity; // m/s, world frame
    engine::vec2 heading;          // unit, the way the wheel rolls
    engine::vec2 right;            // unit, heading turned a quarter right
    float load = 0;                // N pressing the tyre on the ground
    float drive_force = 0;         // N along the heading asked by the engine (negative: reverse)
    float brake_force = 0;         // N against the rolling direction asked by the brakes
    float grip_scale = 1;          // below 1 while the handbrake breaks the rear grip
    float side_share = 1;          // of the grip the tyre has sideways
    // Mass the wheel carries for the step: the forces never more than cancel the contact
    // point's velocity within one step, which keeps slow cars from jittering.
    float carried_mass = 0;
    float step_seconds = 0;
};

struct tyre_output {
    engine::vec2 force; // N, world frame, at the contact point
    wheel_slip slip;
    bool sliding = false; // past the grip limit sideways or spinning or locked
};

// The tyre: side force rises with the slip angle up to the peak and falls off to the slide
// grip beyond it; drive and brake share the same grip (a friction circle), so a spinning or
// locked wheel has little side grip left.
tyre_output tyre_force(const tyre_params& tyre, const tyre_input& in);

} // namespace vehicle
