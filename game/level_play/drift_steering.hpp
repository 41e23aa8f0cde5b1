#pragma once

#include "vehicle/vehicle_params.hpp"

#include <array>

namespace velmaro {

// Steering and slide set-up of the drift upgrade levels 0, 1 and 2, tuned with a keyboard rule
// that reacts 0.15-0.25 s late. The stock car's 10 degrees of lock cannot catch a wide slide,
// so past 20 degrees the car turns itself back, gently. The upgrades' rear tyres give less of
// their grip sideways than to the drive (the throttle holds a slide), their handbrake breaks
// the rear almost free, and their tail swings slower, so that 35/40 degrees of counter-lock
// catch a slide a reaction time late without throwing it the other way; past 45 degrees they
// too turn back a little, or a counter-steered slide would scrub the car to a stop sideways.
// With four times the stock lock at the stock rate's share of it, every tap of a key threw the
// wheels 15 degrees and more: the upgrades turn their wheels at under half the share; the
// assisted car keeps quicker wheels at low speed, for the tight bends.
struct steering_entry {
    bool stability_assist;
    float min_angle; // degrees
    float max_angle;
    float min_rate; // lock shares per second
    float max_rate;
    vehicle::slide_setup slide;
};
constexpr std::array<steering_entry, 3> drift_steering_table{{
    {false, 10.0f, 10.0f, 6.0f, 6.0f, {1.0f, 0.55f, 1.25f, 20.0f, 2.0f}},
    {false, 35.0f, 40.0f, 2.5f, 2.5f, {0.66f, 0.15f, 4.0f, 45.0f, 3.0f}},
    {true, 35.0f, 40.0f, 2.0f, 4.2f, {0.63f, 0.25f, 4.0f, 45.0f, 3.0f}},
}};

} // namespace velmaro
