#pragma once

#include "content/ghost/replay_world.hpp"
#include "engine/game_object.hpp"

namespace content {

// The level select panels of the "Store" scene: the card select (Level_Screen) or the grid
// (Level_ScreenSimple), each with its loading panel whose Splash loads the chosen level, and
// the garage panel as the way back. Both return the panel, inactive. The card offers RACE THE
// RECORD while online scores are on; setup puts the game into the world the record is checked
// in.
engine::game_object& build_level_card(engine::world& w, engine::game_object& canvas,
                                      engine::game_object& garage_panel, int levels,
                                      game_setup setup);
engine::game_object& build_level_grid(engine::world& w, engine::game_object& canvas,
                                      engine::game_object& garage_panel, int levels);

} // namespace content
