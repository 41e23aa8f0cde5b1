#pragma once

#include "engine/camera.hpp"
#include "engine/game_object.hpp"
#include "vehicle/car_spec.hpp"

#include <vector>

namespace content {

// The garage's world: the cars in a row on a showroom floor, the garage camera that glides
// from car to car, and the menu camera that looks over the whole row.
struct showroom {
    std::vector<engine::game_object*> cars;
    engine::game_object* garage_camera_object = nullptr;
    engine::camera* garage_camera = nullptr;
    engine::game_object* menu_camera_object = nullptr;
    engine::camera* menu_camera = nullptr;
};

inline constexpr float showroom_car_spacing = 9; // m between neighbouring cars
// Each car stands on a turntable of this radius, rim included: the car's picture.
inline constexpr float turntable_rim = 0.18f;
inline constexpr float showroom_turntable_radius = 2.9f + turntable_rim;
inline constexpr float garage_camera_half_height = 6;
// Where the menu shows the row of cars: its layout height (y down), between the title and
// the menu's buttons.
inline constexpr float menu_row_layout_y = 465;

// Builds the floor, one car for each car_spec (parked, never driven) and the two cameras. The
// garage camera starts framed on `first_car`.
showroom build_showroom(engine::world& w, const std::vector<vehicle::car_spec>& cars,
                        int first_car);

} // namespace content
