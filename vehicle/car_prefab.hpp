#pragma once

#include "engine/game_object.hpp"
#include "engine/prefab.hpp"
#include "vehicle/car_spec.hpp"
#include "vehicle/vehicle_params.hpp"

#include <functional>

namespace vehicle {

// The running gear that makes a car from its car_spec: geometry from its size, gearing for its top
// speed and acceleration, drag that lets it just reach the top speed.
vehicle_params params_for(const car_spec& spec);

// Puts a car on root: rigid body, box collider, controller, the drawn body, cabin, wheels and
// lights, skid marks and smoke on the rear wheels, and the engine, skid and brake sounds.
void build_car(engine::game_object& root, const car_spec& spec);

// Draws the car on root as build_car does, with nothing that drives, collides or sounds.
void draw_car_look(engine::game_object& root, const car_spec& spec);

// A template of the car; extra adds the caller's own components (drivers, lap tracker...) to
// every copy, after the car itself is built.
engine::prefab car_prefab(const car_spec& spec,
                          std::function<void(engine::game_object&)> extra = {});

} // namespace vehicle
