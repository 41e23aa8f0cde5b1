/*
 * Moves the camera in each late update toward the place where its chosen viewport point falls on
 * the target, carrying velocity between frames for the damping.
 */
#include "game/cameras/smooth_camera_2d.hpp"

#include "engine/camera.hpp"
#include "engine/world_services.hpp"

namespace velmaro {

void SmoothCamera2D::start() {
    // Moves on its own from now on, whatever its parent does.
    object().set_parent(nullptr);
}

void SmoothCamera2D::late_update() {
    if (!target) {
        return;
    }
    const engine::camera* cam = get<engine::camera>();
    if (cam == nullptr) {
        throw engine::missing_reference_error("SmoothCamera2D on \"" + object().name() +
                                              "\" has no camera");
    }
    const engine::vec3 p = target->position();
    const engine::vec3 w = cam->viewport_to_world({x, y, z});
    const engine::vec3 here = object().position();
    // Shifts the camera by the gap between target and viewport point: with here.x 2, w.x 5 and p.x
    // 9, destination.x is 2 + 4 = 6.
    const engine::vec3 destination = here + (p - w);
    object().set_position(
        engine::smooth_damp(here, destination, velocity, dampTime, services().delta_time()));
}

} // namespace velmaro
