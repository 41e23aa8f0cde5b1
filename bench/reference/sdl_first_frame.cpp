// The reference for the game's start-up: the least an SDL program does to put a first frame in
// a window (video, a window of the game's size and flags, a renderer made with the game's
// hints, one cleared frame presented). It says so in the game's words, so the same timer can
// wait for it; its arguments are ignored.
#include "engine/backend/sdl/renderer_hints.hpp"

#include <SDL.h>
#include <cstdio>

namespace {
constexpr int window_width = 1280;
constexpr int window_height = 720;
} // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl_first_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("first frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         window_width, window_height, engine::sdl::desktop_window_flags);
    engine::sdl::set_renderer_hints();
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "sdl_first_frame: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("First frame drawn 0 ms after the start\n");
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
