/*
 * Looks up a car's parts by type and hands them out as references, so callers need no null check:
 * a missing part throws instead.
 */
#include "game/level_play/car_parts.hpp"

#include <string>

namespace velmaro {

namespace {

// The text in what serves the error message alone; T decides which part is found.
template <class T> T& part_of(const engine::game_object& car, const char* what) {
    if (T* part = car.get<T>()) {
        return *part;
    }
    throw engine::missing_reference_error("car \"" + car.name() + "\" has no " + what);
}

} // namespace

vehicle_surface& controller_of(const engine::game_object& car) {
    return part_of<vehicle_surface>(car, "vehicle controller");
}

engine::rigid_body& body_of(const engine::game_object& car) {
    return part_of<engine::rigid_body>(car, "rigid body");
}

Camera_Manager& cameras_of(const engine::game_object& car) {
    return part_of<Camera_Manager>(car, "Camera_Manager");
}

} // namespace velmaro
