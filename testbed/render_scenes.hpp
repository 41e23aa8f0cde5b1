/*
 * Fills a world with fixed scenes: an oval track, a car seen from above, a camera and a settings
 * dialogue. Each builder creates named objects in the world it is given, adds components and sets
 * their values. The builders do not call one another, apart from the small helpers for shapes and
 * UI objects, so a caller combines those it needs. Positions, sizes and colours are constants,
 * which makes a scene come out the same on each build.
 */
#pragma once

// Small scenes built from engine components only, for the renderer's pictures and benchmarks.

#include "engine/camera.hpp"
#include "engine/drawing.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "vehicle/car_look.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <cmath>
#include <vector>

namespace render_scenes {

// Sets only what all kinds share; the caller sets the size, radius or points through the returned
// reference.
inline engine::shape& add_shape(engine::game_object& o, engine::shape_kind kind, engine::color c,
                                int layer) {
    auto& s = o.add<engine::shape>();
    s.kind = kind;
    s.fill = c;
    s.layer = layer;
    return s;
}

// An oval circuit: grass, asphalt, red and white kerbs, walls, a finish line and two flags.
inline void build_track(engine::world& w) {
    constexpr int ring_points = 48;
    constexpr float rx = 38;
    constexpr float ry = 20;
    std::vector<engine::vec2> ring;
    for (int i = 0; i < ring_points; ++i) {
        // The 48 points are 7.5 degrees apart: i = 0 gives (38, 0) and i = 12 gives about (0, 20).
        // The first point is not repeated at the end, so the polylines need closed to join up.
        const float a = 6.2831853f * static_cast<float>(i) / ring_points;
        ring.push_back({rx * std::cos(a), ry * std::sin(a)});
    }
    auto& track = w.create("Track");
    auto& grass = add_shape(w.create("grass", &track), engine::shape_kind::rectangle,
                            {0.2f, 0.45f, 0.18f, 1}, 0);
    grass.size = {140, 80};
    // Walls, kerb and asphalt follow the same ring on layer 0, with widths 17, 15 and 13. With the
    // later drawn over the earlier, 1 unit of kerb and 1 of wall show on each side, so both the
    // order and the widths matter.
    auto& walls = add_shape(w.create("walls", &track), engine::shape_kind::polyline,
                            {0.55f, 0.55f, 0.6f, 1}, 0);
    walls.points = ring;
    walls.closed = true;
    walls.line_width = 17;
    auto& kerb = add_shape(w.create("kerb", &track), engine::shape_kind::polyline,
                           {0.85f, 0.12f, 0.1f, 1}, 0);
    kerb.points = ring;
    kerb.closed = true;
    kerb.line_width = 15;
    auto& asphalt = add_shape(w.create("asphalt", &track), engine::shape_kind::polyline,
                              {0.22f, 0.22f, 0.24f, 1}, 0);
    asphalt.points = ring;
    asphalt.closed = true;
    asphalt.line_width = 13;
    auto& island = add_shape(w.create("island", &track), engine::shape_kind::polygon,
                             {0.25f, 0.5f, 0.2f, 1}, 0);
    // A concave outline, drawn in to x = 10 and -10 at mid-height. It reaches 25 across and 11 up,
    // inside the walls' inner edge at 38 - 8.5 = 29.5 and 20 - 8.5 = 11.5 on the axes.
    island.points = {{-25, -8}, {0, -11}, {25, -8}, {10, 0}, {25, 8}, {0, 11}, {-25, 8}, {-10, 0}};
    // These references were taken before further objects were created, so the world must keep
    // components in place. The finish line and the flags are not marked.
    for (engine::shape* s : {&grass, &walls, &kerb, &asphalt, &island}) {
        s->still = true;
    }
    auto& finish = w.create("finish", &track);
    // The lowest point of the ring, where the track runs along x; the line's height of 13 equals
    // the asphalt's width.
    finish.set_position({0, -ry, 0});
    add_shape(finish, engine::shape_kind::rectangle, engine::color::white(), 0).size = {1.2f, 13};
    for (int i = 0; i < 2; ++i) {
        auto& flag = w.create("flag", &track);
        // The flags stand at x = -20 and x = 20, level with the top of the ring.
        flag.set_position({-20.0f + 40.0f * static_cast<float>(i), ry, 0});
        add_shape(flag, engine::shape_kind::circle, {1, 0.85f, 0.1f, 1}, 2).radius = 1.2f;
    }
}

// Pointers into the world, which owns the objects; they must not outlive the car.
struct car_parts {
    engine::game_object* root = nullptr;
    std::vector<engine::trail*> trails;
    std::vector<engine::particle_emitter*> smoke;
};

// A car seen from above as the game draws it, in a body style: shadow, shaded body, glass,
// wheels with skid-mark trails, lamps, smoke from the rear wheels.
inline car_parts build_car(engine::world& w, engine::vec3 at, float rotation, engine::color paint,
                           vehicle::body_style style = vehicle::body_style::hatch) {
    car_parts parts;
    auto& car = w.create("car");
    car.set_position(at);
    car.set_rotation(rotation);
    parts.root = &car;
    vehicle::car_spec spec;
    spec.colour = paint;
    spec.size = {2.1f, 4.6f};
    spec.style = style;
    // The wheel centres lie inside the body, whose half size is 1.05 by 2.3. This call must come
    // before the loop, which looks up the wheels as children of the car.
    vehicle::draw_car(car, spec, {{{-0.9f, 1.4f}, {0.9f, 1.4f}, {-0.9f, -1.4f}, {0.9f, -1.4f}}});
    for (const char* name : vehicle::wheel_object_names) {
        // Dereferenced unchecked: draw_car has to have made a child for each of these names.
        engine::game_object& wheel = *car.find_child(name);
        auto* marks = wheel.get<engine::trail>();
        // A trail already on the wheel is reused, so trails gets one entry per wheel name. smoke
        // gets only wheels with an emitter, so its indices do not match those of trails.
        parts.trails.push_back(marks != nullptr ? marks : &wheel.add<engine::trail>());
        if (auto* smoke = wheel.get<engine::particle_emitter>()) {
            parts.smoke.push_back(smoke);
        }
    }
    return parts;
}

inline engine::camera& add_camera(engine::world& w, engine::vec3 at, float half_height) {
    auto& cam_obj = w.create("Main Camera");
    cam_obj.set_position(at);
    auto& cam = cam_obj.add<engine::camera>();
    cam.half_height = half_height;
    return cam;
}

inline engine::game_object& ui_object(engine::world& w, const char* name, engine::rect area,
                                      engine::game_object* parent = nullptr) {
    auto& o = w.create(name, parent);
    o.add<engine::ui_rect>(area);
    return o;
}

// A settings-like dialogue: panel, title, texts in three alignments, buttons in their states,
// a slider and a dropdown.
inline void build_dialogue(engine::world& w) {
    auto& panel = ui_object(w, "panel", {360, 140, 1200, 800});
    panel.add<engine::image>(engine::color{0.05f, 0.07f, 0.12f, 0.9f}, "rounded");
    auto& title = ui_object(w, "title", {0, 20, 1200, 100}, &panel);
    title.add<engine::text>("SETTINGS", 72).bold = true;
    const engine::text_align aligns[] = {engine::text_align::left, engine::text_align::center,
                                         engine::text_align::right};
    const engine::color colours[] = {
        {1, 0.8f, 0.2f, 1}, engine::color::white(), {0.4f, 0.9f, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        // The same text in boxes of the same width, so that only alignment and colour differ. The
        // tops are at 130, 190 and 250, and each box ends where the next begins.
        auto& line =
            ui_object(w, "line", {60, 130.0f + 60.0f * static_cast<float>(i), 1080, 60}, &panel);
        auto& t = line.add<engine::text>("Quality", 40);
        t.align = aligns[i];
        t.color = colours[i];
    }
    auto& bar = ui_object(w, "Drift_Slider", {60, 330, 1080, 50}, &panel);
    bar.add<engine::slider>().set_value(0.6f);
    auto& drop = ui_object(w, "quality_dropdown", {60, 410, 500, 80}, &panel);
    auto& d = drop.add<engine::dropdown>();
    d.options = {"0", "1", "2", "3", "4", "5"};
    d.set_value_silently(3);
    const char* names[] = {"sound", "music", "quit"};
    for (int i = 0; i < 3; ++i) {
        auto& b =
            ui_object(w, names[i], {60.0f + 380.0f * static_cast<float>(i), 560, 320, 120}, &panel);
        b.add<engine::image>(engine::color{0.2f, 0.5f, 0.85f, 1});
        b.add<engine::button>(names[i], [] {});
        // Areas of children are relative to their parent, so this one covers the whole button.
        auto& label = ui_object(w, "label", {0, 0, 320, 120}, &b);
        label.add<engine::text>(names[i], 44).bold = true;
    }
    // Both lookups use the names given in the loop above and are not checked for null, so a
    // renamed button must be renamed here too.
    w.find("music")->add<engine::outline>();
    w.find("quit")->get<engine::button>()->interactable = false;
    auto& lock = ui_object(w, "lock", {1040, 410, 100, 100}, &panel);
    lock.add<engine::image>(engine::color{1, 0.85f, 0.3f, 1}, "lock");
    auto& star = ui_object(w, "star", {920, 410, 100, 100}, &panel);
    star.add<engine::image>(engine::color{1, 0.85f, 0.3f, 1}, "star");
    auto& unknown = ui_object(w, "unknown", {800, 420, 80, 80}, &panel);
    // Must stay a name that no picture has, since this object stands for that case.
    unknown.add<engine::image>(engine::color{0.8f, 0.3f, 0.8f, 1}, "no such picture");
}

} // namespace render_scenes
