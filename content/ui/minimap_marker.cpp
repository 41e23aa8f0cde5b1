/*
 * Each late update centres the dot on its car's projected map position and tints it with the body
 * colour.
 */
#include "content/ui/minimap_marker.hpp"

#include "engine/ui.hpp"
#include "game/level_play/game_manager.hpp"
#include "vehicle/car_look.hpp"

namespace content {

void minimap_marker::late_update() {
    engine::game_object* target = car.get();
    if (target == nullptr) {
        if (auto* gm = velmaro::Game_Manager::instance.get()) {
            target = gm->current_car.get();
        }
    }
    auto* r = get<engine::ui_rect>();
    if (target == nullptr || r == nullptr) {
        return;
    }
    const engine::vec2 p = projection_(target->position().xy());
    if (paint) {
        paint->color = vehicle::body_colour(*target);
    }
    // The projection is scaled by the map size, then half the dot comes off: 0.5 on a 200 map with
    // a 10 dot gives 95.
    r->area = {p.x * map_size_ - dot_size_ / 2, p.y * map_size_ - dot_size_ / 2, dot_size_,
               dot_size_};
}

} // namespace content
