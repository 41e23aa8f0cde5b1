#pragma once

#include "engine/game_object.hpp"
#include "game/menu/menu_manager.hpp"

namespace content {

// The graphics quality choices of the settings dialogue, levels 0 to 5.
inline constexpr const char* quality_labels[] = {"Very Low", "Low",       "Medium",
                                                 "High",     "Very High", "Ultra"};

// The "Store" scene's menu panel with its buttons, the settings dialogue and the quit
// dialogue, all bound to the Menu_Manager on the panel (so its back key works only while the
// menu shows, and the garage's and the level select's own back keys rule there); the leaderboard
// button shows the board of the run's LeaderboardManager. The caller wires the references to the
// other screens and the cameras.
velmaro::Menu_Manager& build_menu_screens(engine::world& w, engine::game_object& canvas);

// The menu's loading overlay over the garage: a bar that hides its cover when full.
engine::game_object& build_menu_loading(engine::world& w, engine::game_object& canvas);

} // namespace content
