#pragma once

#include "engine/render/brush.hpp"
#include "sdk/game_services_stand_in.hpp"

namespace engine {
class world;
}

namespace sdk {

// The game services' own leaderboard screen, over the game while the services show it: the
// best scores with their players, marked as the local test service. A press closes it.
void draw_leaderboard(const leaderboard_view& view, engine::render::brush& b);

// What the stand-ins show over the game (ads, the leaderboard screen): the renderer's overlay
// hook.
void draw_world_overlays(engine::world& w, engine::render::brush& b);
// Offers a press to what the stand-ins show; true when one of them takes it.
bool world_overlays_take_press(engine::world& w, engine::vec2 point);

} // namespace sdk
