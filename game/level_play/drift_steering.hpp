#pragma once

#include <array>

namespace velmaro {

// Steering set-up of the drift upgrade levels 0, 1 and 2. With four times the stock lock at
// the stock rate's share of it, every tap of a key threw the wheels 15 degrees and more, and the
// keys swung a slide out instead of holding it. The upgrades turn their wheels at half the
// share (still twice the stock car's degrees a second); the assisted car, whose assist already
// steadies the tail, keeps quicker wheels for the tight bends at low speed and slower ones at
// speed, where the slides are held.
struct steering_entry {
    bool stability_assist;
    float min_angle; // degrees
    float max_angle;
    float min_rate; // lock shares per second
    float max_rate;
};
constexpr std::array<steering_entry, 3> drift_steering_table{{
    {false, 10.0f, 10.0f, 6.0f, 6.0f},
    {false, 35.0f, 40.0f, 3.0f, 3.0f},
    {true, 35.0f, 40.0f, 0.8f, 4.2f},
}};

} // namespace velmaro
