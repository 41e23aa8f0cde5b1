#pragma once

#include <SDL.h>

namespace engine::sdl {

// The hints the game's renderer is made with, set before SDL_CreateRenderer. The start-up and
// frame references set the same, so each is timed against the same work as the game.
inline void set_renderer_hints() {
    // Without shader programs of its own SDL's OpenGL renderer has none to compile: it starts
    // sooner and draws the same pictures as fast. The environment's setting still wins.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
}

// Flags of the game's window on the desktop.
inline constexpr Uint32 desktop_window_flags = SDL_WINDOW_RESIZABLE;

} // namespace engine::sdl
