#pragma once

#include "engine/world.hpp"

#include <string>

namespace app {

// Loads the scene named on the command line, or the first of the build list when none is.
// Returns false, having said why on stderr, when the named scene is not in the list.
bool load_start_scene(engine::world& w, const std::string& scene);

} // namespace app
