#include "content/scenes/showroom.hpp"

#include "engine/drawing.hpp"
#include "engine/rigid_body.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "game/cameras/smooth_camera_2d.hpp"
#include "vehicle/car_prefab.hpp"

#include <algorithm>
#include <string>

namespace content {

namespace {

// Cars face right, along the row.
constexpr float car_heading = -90;
constexpr float turntable_radius = showroom_turntable_radius - turntable_rim;
constexpr float floor_margin = 40; // m of floor beyond the row's ends
constexpr float floor_depth = 70;  // m, across the row
constexpr float tile_size = 4.5f;  // m
constexpr float tile_line_width = 0.05f;
constexpr float wall_offset = 3.4f; // m behind the cars (up on the screen)
constexpr float wall_depth = 30;
constexpr float wall_stripe_width = 0.12f;

// The car sits a little above the middle of the garage view, clear of the bottom panels.
constexpr float car_view_x = 0.5f;
constexpr float car_view_y = 0.52f;
constexpr float menu_camera_half_height = 17;

constexpr engine::color floor_colour{0.12f, 0.13f, 0.16f, 1};
constexpr engine::color tile_colour{0.16f, 0.17f, 0.21f, 1};
constexpr engine::color wall_colour{0.07f, 0.08f, 0.1f, 1};
constexpr engine::color stripe_colour{1, 0.78f, 0.15f, 1};
constexpr engine::color rim_colour{0.55f, 0.43f, 0.1f, 1};
constexpr engine::color turntable_colour{0.2f, 0.21f, 0.25f, 1};

constexpr int floor_layer = 0;
constexpr int turntable_layer = 1;

engine::shape& floor_shape(engine::world& w, const std::string& name, engine::vec3 at, int layer) {
    engine::game_object& obj = w.create(name);
    obj.set_position(at);
    auto& s = obj.add<engine::shape>();
    s.layer = layer;
    // The showroom never moves: the window keeps its picture while the camera slides along it.
    s.still = true;
    return s;
}

void rectangle(engine::world& w, const std::string& name, engine::vec3 at, engine::vec2 size,
               engine::color fill) {
    auto& s = floor_shape(w, name, at, floor_layer);
    s.kind = engine::shape_kind::rectangle;
    s.size = size;
    s.fill = fill;
}

void circle(engine::world& w, const std::string& name, engine::vec3 at, float radius,
            engine::color fill) {
    auto& s = floor_shape(w, name, at, turntable_layer);
    s.kind = engine::shape_kind::circle;
    s.radius = radius;
    s.fill = fill;
}

void build_floor(engine::world& w, float row_length) {
    const float centre = row_length / 2;
    const float width = row_length + 2 * floor_margin;
    rectangle(w, "Showroom Floor", {centre, 0, 0}, {width, floor_depth}, floor_colour);
    const float left = centre - width / 2;
    for (float x = left; x <= left + width; x += tile_size) {
        rectangle(w, "Floor Seam", {x + tile_size / 2, 0, 0}, {tile_line_width, floor_depth},
                  tile_colour);
    }
    for (float y = -floor_depth / 2; y <= floor_depth / 2; y += tile_size) {
        rectangle(w, "Floor Seam", {centre, y, 0}, {width, tile_line_width}, tile_colour);
    }
    rectangle(w, "Showroom Wall", {centre, wall_offset + wall_depth / 2, 0}, {width, wall_depth},
              wall_colour);
    rectangle(w, "Wall Stripe", {centre, wall_offset, 0}, {width, wall_stripe_width},
              stripe_colour);
}

engine::vec3 car_position(int index) {
    return {showroom_car_spacing * static_cast<float>(index), 0, 0};
}

engine::game_object& build_car(engine::world& w, const vehicle::car_spec& spec, int index) {
    const engine::vec3 at = car_position(index);
    circle(w, "Turntable Rim", at, showroom_turntable_radius, rim_colour);
    circle(w, "Turntable", at, turntable_radius, turntable_colour);
    engine::game_object& car = w.create("Garage Car " + std::to_string(index));
    car.set_position(at);
    car.set_rotation(car_heading);
    vehicle::build_car(car, spec);
    // On show only: nothing may push a parked car off its turntable.
    car.get<engine::rigid_body>()->set_kinematic(true);
    return car;
}

} // namespace

showroom build_showroom(engine::world& w, const std::vector<vehicle::car_spec>& cars,
                        int first_car) {
    const float row_length =
        showroom_car_spacing * static_cast<float>(std::max<std::size_t>(cars.size(), 1) - 1);
    build_floor(w, row_length);

    showroom room;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        room.cars.push_back(&build_car(w, cars[i], static_cast<int>(i)));
    }

    room.menu_camera_object = &w.create("Menu Camera");
    // The camera stands below the row by the distance that puts the row at menu_row_layout_y.
    const float metres_per_layout_unit = 2 * menu_camera_half_height / engine::layout_height;
    const float drop = (engine::layout_height / 2 - menu_row_layout_y) * metres_per_layout_unit;
    room.menu_camera_object->set_position({row_length / 2, -drop, 0});
    room.menu_camera = &room.menu_camera_object->add<engine::camera>();
    room.menu_camera->half_height = menu_camera_half_height;

    room.garage_camera_object = &w.create("Garage Camera");
    room.garage_camera = &room.garage_camera_object->add<engine::camera>();
    room.garage_camera->half_height = garage_camera_half_height;
    room.garage_camera->set_enabled(false);
    auto& follow = room.garage_camera_object->add<velmaro::SmoothCamera2D>();
    follow.x = car_view_x;
    follow.y = car_view_y;
    // Framed on the first car already, so the first glide is short.
    const int framed = std::clamp(first_car, 0, std::max(static_cast<int>(cars.size()) - 1, 0));
    const engine::vec3 car_at = car_position(framed);
    // The camera still stands at the origin: the viewport point is its offset from the car.
    const engine::vec3 offset =
        room.garage_camera->viewport_to_world({car_view_x, car_view_y, follow.z});
    room.garage_camera_object->set_position({car_at.x - offset.x, car_at.y - offset.y, 0});
    return room;
}

} // namespace content
