#include "content/chase_camera.hpp"

#include "engine/camera.hpp"
#include "engine/rigid_body.hpp"
#include "engine/world.hpp"
#include "game/level_play/game_manager.hpp"

namespace content {

void chase_camera::late_update() {
    auto* gm = velmaro::Game_Manager::instance.get();
    engine::game_object* car = gm != nullptr ? gm->current_car.get() : nullptr;
    if (car == nullptr) {
        return;
    }
    engine::vec3 target = car->position();
    if (auto* body = car->get<engine::rigid_body>()) {
        target = target + engine::vec3{body->velocity().x, body->velocity().y, 0} * lead_seconds;
    }
    target.z = object().position().z;
    // Unscaled time, so the view settles on the car in slow motion and while frozen too.
    object().set_position(engine::smooth_damp(object().position(), target, velocity_, smooth_time,
                                              world().unscaled_delta_time()));
}

} // namespace content
