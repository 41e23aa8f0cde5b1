#pragma once

#include "content/tracks/track.hpp"
#include "engine/world_fwd.hpp"
#include "game/level_play/game_manager.hpp"

namespace content {

// The level's screens on the layout, wired to the controller: the driving HUD (drift counter,
// combo caption, drift backdrop, total, flag counter, wrong-way warning, mini-map and the
// pause, camera and respawn buttons), the objective panel, the pause, complete, failed and
// respawn dialogues with their buttons and result marks, and the loading panel. A best run's
// ghost, when the level has one, gets a dot of its own on the mini-map, under the cars'; a
// record's ghost is named under the mini-map with its holder (record_holder, "" for the
// player's own best).
void build_level_ui(engine::world& w, velmaro::Game_Manager& gm, const track& t,
                    const engine::handle<engine::game_object>& ghost = {},
                    const std::string& record_holder = "");

} // namespace content
