#pragma once

#include "engine/world_fwd.hpp"

namespace content {

// Adds the splash scene ("Splash") and then "Store" to the build list.
void register_front_scenes(engine::world& w);

} // namespace content
