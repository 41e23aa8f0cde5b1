#pragma once

#include "engine/physics_hooks.hpp"
#include "vehicle/controller_listener.hpp"

namespace velmaro {

// What a car's reports do to the level. Only the player's car scores, and only its collisions
// (with a wall, or with an opponent that hits it) cancel a drift; an opponent's crash leaves
// the player's drift alone. While the wrong-way warning is up or the car travels against the
// track (its travel_direction, where it has one), a drift step scores nothing.

// A physics step of the player's car in which its rear right wheel slides sideways.
void report_drift_step(bool player_car);
// A physics step with grip.
void report_grip_step(bool player_car);
// What the player's car hit: the reason the HUD gives for a drift lost to it.
enum class crash_kind { wall, car };
// A collision with a contact point at or above the controller's minimum force.
void report_collision(bool player_car, crash_kind what = crash_kind::wall);
// The brake sound is silent with the sound on, in a forward gear, and the level paused or over.
bool brake_sound_muted(int current_gear);
// Every car sound is silent while the progress store's sound switch is off.
bool car_sounds_muted();

// Binds the vehicle package's controllers to the level play controller: content sets the
// shared bridge as the listener of every car of a level.
class vehicle_report_bridge final : public vehicle::controller_listener {
public:
    // Holds no state, so the one bridge of the run outlives every car.
    static vehicle_report_bridge& shared();

    void drift_step(vehicle::vehicle_controller& car) override;
    void grip_step(vehicle::vehicle_controller& car) override;
    void collision(vehicle::vehicle_controller& car, const engine::collision& hit) override;
    bool brake_sound_muted(const vehicle::vehicle_controller& car) override;
    bool sounds_muted(const vehicle::vehicle_controller& car) override;

private:
    void step(vehicle::vehicle_controller& car, bool drifting);
};

} // namespace velmaro
