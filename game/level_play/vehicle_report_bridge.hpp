#pragma once

#include "engine/component.hpp"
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

class Lap_System;
class travel_direction;

// Binds the vehicle package's controllers to the level play controller: content puts one on
// every car of a level and sets it as the car's listener. It keeps the car's direction and lap
// components once found, since it asks them on every physics step.
class vehicle_report_bridge final : public engine::component, public vehicle::controller_listener {
public:
    void drift_step(vehicle::vehicle_controller& car) override;
    void grip_step(vehicle::vehicle_controller& car) override;
    void collision(vehicle::vehicle_controller& car, const engine::collision& hit) override;
    bool brake_sound_muted(const vehicle::vehicle_controller& car) override;
    bool sounds_muted(const vehicle::vehicle_controller& car) override;

private:
    void step(vehicle::vehicle_controller& car, bool drifting);
    // The component kept, or the car's own looked up again while it has none.
    template <class T> T* kept(engine::handle<T>& kept_one) const;

    engine::handle<travel_direction> travel_;
    engine::handle<Lap_System> laps_;
};

} // namespace velmaro
