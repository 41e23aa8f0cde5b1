#pragma once

#include "engine/physics_hooks.hpp"

namespace vehicle {

class vehicle_controller;

// Who hears what a car does: level play binds one to the cars of a level. It must outlive
// the controllers it is set on, or be unset first.
class controller_listener {
public:
    virtual ~controller_listener() = default;
    // Each physics step of a player's car: its rear right wheel slides sideways (see slip.hpp).
    virtual void drift_step(vehicle_controller& car) = 0;
    // Each physics step of a player's car that does not drift.
    virtual void grip_step(vehicle_controller& car) = 0;
    // Any car hit something with at least one contact point and at least its minimum
    // collision force of relative speed.
    virtual void collision(vehicle_controller& car, const engine::collision& hit) = 0;
    // Asked in each sound step: true silences the car's brake sound.
    virtual bool brake_sound_muted(const vehicle_controller& car) = 0;
    // Asked every frame: true silences every sound of the car (the player switched sound off).
    virtual bool sounds_muted(const vehicle_controller& car) = 0;
};

} // namespace vehicle
