#include "app/start_scene.hpp"

#include <iostream>

namespace app {

bool load_start_scene(engine::world& w, const std::string& scene) {
    if (!scene.empty()) {
        if (!w.scenes().index_of(scene)) {
            std::cerr << "velmaro: scene \"" << scene << "\" is not in the build list\n";
            return false;
        }
        w.load_scene_now(scene);
    } else if (w.scenes().size() > 0) {
        w.load_scene_now(w.scenes().name_of(0));
    }
    return true;
}

} // namespace app
