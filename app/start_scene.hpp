#pragma once

#include "engine/world_fwd.hpp"

#include <optional>
#include <string>

namespace app {

// The scene named on the command line, or the first of the build list when none is ("" when
// the list is empty). Empty, having said why on stderr, when the named scene is not in the list.
std::optional<std::string> start_scene_name(const engine::world& w, const std::string& scene);

// Loads that scene. False when it is unknown, or it or the boot step failed to build.
bool load_start_scene(engine::world& w, const std::string& scene);

} // namespace app
