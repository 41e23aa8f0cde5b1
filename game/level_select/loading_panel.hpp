#pragma once

#include "engine/game_object.hpp"
#include "engine/handle.hpp"

namespace velmaro {

// Activates a level select's loading panel, then writes the scene its bar loads when full
// into the panel's Splash. A panel without a Splash is a scene fault: the error names it.
void start_loading_level(const engine::handle<engine::game_object>& panel, int level);

} // namespace velmaro
