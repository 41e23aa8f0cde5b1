#pragma once

#include "engine/component.hpp"

namespace vehicle {

class vehicle_controller;

// What a driver asks of the car for one physics step.
struct driver_inputs {
    float throttle = 0;  // 0 to 1
    float steer = 0;     // -1 full left to 1 full right
    float brake = 0;     // 0 to 1; held at a standstill it engages reverse
    float handbrake = 0; // 0 to 1
};

// Whoever drives a car: the player's controls or an AI. A car's controller asks its driver
// once per physics step, before it works out the tyre forces.
class driver : public engine::component {
public:
    virtual driver_inputs drive(const vehicle_controller& car) = 0;
};

} // namespace vehicle
