#pragma once

#include "engine/game_object.hpp"
#include "engine/rigid_body.hpp"
#include "game/cameras/camera_manager.hpp"
#include "game/platform/vehicle_surface.hpp"

namespace velmaro {

// The parts every car carries; a car without one is a defect of the level data, reported
// with the car's name.
vehicle_surface& controller_of(const engine::game_object& car);
engine::rigid_body& body_of(const engine::game_object& car);
Camera_Manager& cameras_of(const engine::game_object& car);

} // namespace velmaro
