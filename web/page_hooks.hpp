#pragma once

#include "engine/backend/sdl/window_app.hpp"
#include "engine/world.hpp"

namespace web {

// Lets the page's script ask where the game's controls are, so browser tests click where a
// player would. The world and the window live as long as the page.
void attach(engine::world& w, const engine::sdl::window_app& window);

} // namespace web
