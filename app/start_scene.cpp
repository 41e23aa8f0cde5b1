/*
 * Checks a requested scene against the world's scene list, which must be registered by then, and
 * loads it. An empty string and an empty optional differ: nothing to load, and an unknown scene.
 */
#include "app/start_scene.hpp"

#include "engine/world.hpp"

#include <iostream>

namespace app {

std::optional<std::string> start_scene_name(const engine::world& w, const std::string& scene) {
    if (scene.empty()) {
        return w.scenes().size() > 0 ? w.scenes().name_of(0) : std::string();
    }
    if (!w.scenes().index_of(scene)) {
        std::cerr << "velmaro: scene \"" << scene << "\" is not in the build list\n";
        return std::nullopt;
    }
    return scene;
}

bool load_start_scene(engine::world& w, const std::string& scene) {
    const std::optional<std::string> name = start_scene_name(w, scene);
    // An empty name succeeds without loading anything; an unknown scene gives false before
    // load_scene_now is reached.
    return name && (name->empty() || w.load_scene_now(*name));
}

} // namespace app
