/*
 * Sets up physics, sounds and the boot step, then the front scenes before the level scenes. It
 * hands itself to both scene registrations as a callback.
 */
#include "content/game_registry.hpp"

#include "content/art/game_sounds.hpp"
#include "content/boot.hpp"
#include "content/scenes/front_scenes.hpp"
#include "content/scenes/level_scene.hpp"
#include "engine/physics/box2d_physics.hpp"
#include "engine/world.hpp"

namespace content {

void register_game(engine::world& w) {
    engine::install_box2d_physics(w);
    register_sounds(w.audio().clips());
    w.set_boot_step(boot);
    register_front_scenes(w, register_game);
    register_level_scenes(w, register_game);
}

} // namespace content
