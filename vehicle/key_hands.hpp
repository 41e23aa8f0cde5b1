#pragma once

#include "vehicle/driver.hpp"

#include <array>

namespace vehicle {

class vehicle_controller;

// A player's hands on the keys: every input is a key, on or off (steer -1, 0 or 1; throttle,
// brake and handbrake 0 or 1), a key stays down or up for the shortest tap at least, and the
// hands feel how far the keys they pressed have turned the wheels. Partial lock comes from
// tapping a steering key about the angle wanted, as players do.
class key_hands {
public:
    // Follows the wheels' angle from the steering key last pressed, as the car turns them;
    // call once a physics step before choosing the keys.
    void feel_wheels(const vehicle_controller& car, float limit);
    // The steering key that brings the front wheels towards the angle (degrees, right
    // positive) within the lock.
    float steer_key(float wanted_degrees, float limit) const;
    // Presses the keys wanted where each has kept its state long enough; returns those down.
    driver_inputs press(const driver_inputs& wanted);

    float wheels() const { return wheels_; }
    const driver_inputs& keys() const { return keys_; }

private:
    float wheels_ = 0; // degrees, right positive, as the hands feel them
    driver_inputs keys_;
    std::array<float, 4> key_time_{}; // seconds each key has kept its state
};

} // namespace vehicle
