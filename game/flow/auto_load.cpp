/*
 * Keeps the first object across scene loads; later ones destroy themselves while Instance holds
 * it.
 */
#include "game/flow/auto_load.hpp"

#include "engine/game_object.hpp"

namespace velmaro {

engine::handle<AutoLoad> AutoLoad::Instance;

void AutoLoad::awake() {
    if (!Instance) {
        Instance = this;
        object().keep_across_scene_loads();
    } else {
        object().destroy();
    }
}

} // namespace velmaro
