#pragma once

#include "content/ghost/replay_world.hpp"
#include "engine/world_fwd.hpp"

namespace content {

inline constexpr const char* store_scene_name = "Store";
// Preference: 1 puts the level grid in the "Store" scene instead of the level card.
inline constexpr const char* level_select_grid_key = "level_select_grid";
inline constexpr int level_select_grid_on = 1;

// The "Store" scene: the menu with its dialogues, the garage with its six cars on show, the
// level select with its loading panel, the menu and garage cameras and the sound player. The
// cars come from the cars file and their prices from the garage file. setup puts the game into
// the world a downloaded record is checked in.
void build_store_scene(engine::world& w, game_setup setup);

} // namespace content
