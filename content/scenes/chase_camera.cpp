/*
 * Moves the camera towards the current car plus a lead along its velocity, once per late_update.
 * The zoom is damped first because the lead's cap is a share of the half height just reached, and
 * the damped lead then shifts the target for the position. Zoom, lead and position each keep their
 * own smoothing rate between frames.
 */
#include "content/scenes/chase_camera.hpp"

#include "engine/camera.hpp"
#include "engine/rigid_body.hpp"
#include "engine/world_services.hpp"
#include "game/level_play/game_manager.hpp"

#include <algorithm>

namespace content {

void chase_camera::late_update() {
    auto* gm = velmaro::Game_Manager::instance.get();
    engine::game_object* car = gm != nullptr ? gm->current_car.get() : nullptr;
    if (car == nullptr) {
        return;
    }
    auto* view = get<engine::camera>();
    // Unscaled time, so the view settles on the car in slow motion and while frozen too.
    const float dt = services().unscaled_delta_time();
    engine::vec2 velocity;
    if (auto* body = car->get<engine::rigid_body>()) {
        velocity = body->velocity();
    }
    const float speed = velocity.length();
    if (view != nullptr) {
        // With the default settings, 15 m/s gives a share of 0.5 and a wanted half height of 22.
        const float share = std::clamp(speed / zoom_speed, 0.0f, 1.0f);
        const float wanted = rest_half_height + (fast_half_height - rest_half_height) * share;
        view->half_height =
            engine::smooth_damp(view->half_height, wanted, zoom_velocity_, zoom_smooth_time, dt);
    }
    const float half_height = view != nullptr ? view->half_height : rest_half_height;
    engine::vec2 lead = velocity * lead_seconds;
    const float longest = max_lead_share * half_height;
    // At 30 m/s the lead would be 16.5 m; a half height of 24 caps it at 14.4.
    if (lead.length() > longest) {
        lead = lead * (longest / lead.length());
    }
    lead_ = engine::smooth_damp(lead_, {lead.x, lead.y, 0}, lead_velocity_, lead_smooth_time, dt);
    engine::vec3 target = car->position() + lead_;
    // Keeps the camera's own z, so it follows in x and y only.
    target.z = object().position().z;
    object().set_position(
        engine::smooth_damp(object().position(), target, velocity_, smooth_time, dt));
}

} // namespace content
