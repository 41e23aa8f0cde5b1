#pragma once

#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "game/menu/play_sound.hpp"

namespace content {

// The scene's sound player with the interface clips, and its music source.
velmaro::PlaySound& build_scene_sound(engine::world& w, engine::game_object& main_camera);

} // namespace content
