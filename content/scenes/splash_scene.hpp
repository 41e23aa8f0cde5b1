#pragma once

#include "engine/world_fwd.hpp"

namespace content {

inline constexpr const char* splash_scene_name = "Splash";
inline constexpr const char* game_title = "VELMARO DRIFT";

// The first scene of every run: the title over a loading bar that fills in 110 frames and then
// loads "Store"; the run's root object, the sound player and a camera.
void build_splash_scene(engine::world& w);

} // namespace content
