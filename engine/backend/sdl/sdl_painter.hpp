#pragma once

#include "engine/backend/sdl/letterbox.hpp"
#include "engine/backend/sdl/text_cache.hpp"
#include "engine/render/draw_list.hpp"

#include <SDL.h>
#include <vector>

namespace engine::sdl {

// Paints a draw list on an SDL renderer: black bars, then the canvas clipped to its box.
class sdl_painter {
public:
    explicit sdl_painter(SDL_Renderer* renderer);

    void paint(const render::draw_list& list, const letterbox& box, int width, int height);

private:
    SDL_Renderer* renderer_;
    bool software_ = false;
    text_cache texts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_Vertex> broken_;
};

} // namespace engine::sdl
