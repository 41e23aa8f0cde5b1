#pragma once

#include "engine/world_fwd.hpp"

namespace content {

// Puts the game into a world: its sounds, its scenes in build-list order and the boot step every
// run performs before its first scene.
void register_game(engine::world& w);

} // namespace content
