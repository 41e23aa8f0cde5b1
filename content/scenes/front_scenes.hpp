#pragma once

#include "content/ghost/replay_world.hpp"
#include "engine/world_fwd.hpp"

namespace content {

// Adds the splash scene ("Splash") and then "Store" to the build list; setup puts the game
// into the world a downloaded run is checked in.
void register_front_scenes(engine::world& w, game_setup setup);

} // namespace content
