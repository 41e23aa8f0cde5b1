/*
 * Eases two things toward the current car on each late update: this object's position and, when
 * the object has a camera, the view's half height. The smoothing velocities carry over between
 * calls, so both motions stay continuous, and without a car nothing moves.
 */
#include "content/chase_camera.hpp"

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
    engine::vec3 target = car->position();
    float speed = 0;
    if (auto* body = car->get<engine::rigid_body>()) {
        target = target + engine::vec3{body->velocity().x, body->velocity().y, 0} * lead_seconds;
        speed = body->velocity().length();
    }
    // Keeps the camera's own z, so the glide happens in x and y alone.
    target.z = object().position().z;
    // Unscaled time, so the view settles on the car in slow motion and while frozen too.
    const float dt = services().unscaled_delta_time();
    object().set_position(
        engine::smooth_damp(object().position(), target, velocity_, smooth_time, dt));
    if (auto* view = get<engine::camera>()) {
        // With the default fields, 20 m/s gives a share of 0.5 and a half height of 22; the clamp
        // stops the widening at zoom_speed.
        const float share = std::clamp(speed / zoom_speed, 0.0f, 1.0f);
        const float wanted = rest_half_height + (fast_half_height - rest_half_height) * share;
        view->half_height =
            engine::smooth_damp(view->half_height, wanted, zoom_velocity_, zoom_smooth_time, dt);
    }
}

} // namespace content
