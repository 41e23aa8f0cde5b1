#pragma once

#include "engine/game_object.hpp"
#include "game/sound/play_sound.hpp"

namespace content {

// The scene's sound player with the interface clips, its music source and, beside it, the
// audio settings kept in the preferences.
velmaro::PlaySound& build_scene_sound(engine::world& w, engine::game_object& main_camera);

} // namespace content
