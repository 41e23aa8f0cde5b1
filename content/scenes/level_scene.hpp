#pragma once

#include "content/ghost/replay_world.hpp"
#include "content/tracks/track.hpp"
#include "engine/world_fwd.hpp"

namespace content {

// A level scene from its track: the track world, the main camera, the sound player, the level
// play controller with the six car templates, the opponent, the best run's ghost (re-simulated
// in a world that setup puts the game into) and the screens.
void build_level_scene(engine::world& w, const track& t, game_setup setup);

// "Level0".."Level9", in level order, after whatever the build list holds already.
void register_level_scenes(engine::world& w, game_setup setup);

} // namespace content
