#include "game/level_select/loading_panel.hpp"

#include "game/flow/splash.hpp"
#include "game/level_select/level_names.hpp"

namespace velmaro {

void start_loading_level(const engine::handle<engine::game_object>& panel, int level) {
    engine::game_object& p = panel.require();
    // Activated first: the bar reads the name only once it is full.
    p.set_active(true);
    Splash* splash = p.get_in_children<Splash>();
    if (splash == nullptr) {
        throw engine::missing_reference_error("loading panel \"" + p.name() +
                                              "\" carries no Splash");
    }
    splash->level_name = level_scene_name(level);
}

} // namespace velmaro
