/*
 * Registers the two scene builders with the world; the store's lambda holds its own copy of setup,
 * independent of the caller's.
 */
#include "content/scenes/front_scenes.hpp"

#include "content/scenes/splash_scene.hpp"
#include "content/scenes/store_scene.hpp"
#include "engine/world.hpp"

namespace content {

void register_front_scenes(engine::world& w, game_setup setup) {
    w.scenes().add(splash_scene_name, build_splash_scene);
    w.scenes().add(store_scene_name,
                   [setup](engine::world& world) { build_store_scene(world, setup); });
}

} // namespace content
