#include "vehicle/car_prefab.hpp"

#include "engine/audio.hpp"
#include "engine/drawing.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/rigid_body.hpp"
#include "engine/world_services.hpp"
#include "vehicle/car_look.hpp"
#include "vehicle/drivetrain.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vehicle {
namespace {

using engine::vec2;

constexpr float kmh_per_mps = 3.6f;
constexpr float rpm_to_rad_per_s = 2.0f * 3.14159265f / 60.0f;
constexpr float wheelbase_share = 0.6f; // of the body length
constexpr float track_share = 0.84f;    // of the body width
constexpr float cg_front_share = 0.48f; // of the wheelbase, from the front axle
// The gearing puts the top speed a little below the up-shift revs of the top gear, and the
// drag lets the car pull a little past it, so the cap is what holds it.
constexpr float top_speed_gear_margin = 1.15f;
constexpr float top_speed_pull_margin = 1.1f;
// The torque curve gives this share of its peak while pulling away.
constexpr float launch_torque_share = 0.8f;
constexpr float min_drag = 0.05f;

engine::audio_source& add_sound(engine::game_object& root, const char* clip, bool loop) {
    auto& source = root.add<engine::audio_source>();
    source.clip = std::make_shared<const engine::audio_clip>(engine::audio_clip{clip, 1});
    source.loop = loop;
    source.volume = 0;
    return source;
}

} // namespace

vehicle_params params_for(const car_spec& spec) {
    vehicle_params p;
    p.mass = spec.mass;
    p.width = spec.size.x;
    p.length = spec.size.y;
    p.wheelbase = spec.size.y * wheelbase_share;
    p.track = spec.size.x * track_share;
    p.cg_to_front = p.wheelbase * cg_front_share;
    p.tyres.grip = spec.grip;
    p.brake_deceleration = spec.brakes;
    p.top_speed = spec.top_speed;

    drivetrain_params& d = p.drivetrain;
    const float v_top = spec.top_speed / kmh_per_mps;
    const float top_ratio = d.gear_ratios.back();
    d.final_drive = d.shift_up_rpm * rpm_to_rad_per_s * d.wheel_radius /
                    (v_top * top_speed_gear_margin * top_ratio);
    d.peak_torque = spec.mass * spec.acceleration * d.wheel_radius /
                    (d.gear_ratios.front() * d.final_drive * d.efficiency * launch_torque_share);
    // Drag balances the top gear's pull a little above the top speed.
    const float v_pull = v_top * top_speed_pull_margin;
    const float pull_rpm = v_pull / d.wheel_radius / rpm_to_rad_per_s * top_ratio * d.final_drive;
    const float pull = d.peak_torque * drivetrain::torque_share(d, pull_rpm) * top_ratio *
                       d.final_drive * d.efficiency / d.wheel_radius;
    p.drag = std::max(min_drag, (pull - p.rolling_resistance * v_pull) / (v_pull * v_pull));
    return p;
}

void build_car(engine::game_object& root, const car_spec& spec) {
    const vehicle_params p = params_for(spec);
    auto& body = root.add<engine::rigid_body>();
    body.mass = spec.mass;
    root.add<engine::box_collider>(spec.size);
    root.add<vehicle_controller>(p);
    draw_car_look(root, spec);

    add_sound(root, "engine", true);
    add_sound(root, "skid", true);
    add_sound(root, "brake", true);
    add_sound(root, "crash", false).volume = 1; // its thuds are scaled one by one
}

void draw_car_look(engine::game_object& root, const car_spec& spec) {
    const vehicle_params p = params_for(spec);
    std::array<vec2, wheel_count> wheels;
    for (std::size_t i = 0; i < wheel_count; ++i) {
        wheels[i] = wheel_position(p, static_cast<wheel>(i));
    }
    draw_car(root, spec, wheels);
}

engine::prefab car_prefab(const car_spec& spec, std::function<void(engine::game_object&)> extra) {
    return {spec.name, [spec, extra = std::move(extra)](engine::game_object& root) {
                build_car(root, spec);
                if (extra) {
                    extra(root);
                }
            }};
}

} // namespace vehicle
