#pragma once

#include "engine/backend/sdl/ground_tiles.hpp"
#include "engine/backend/sdl/letterbox.hpp"
#include "engine/backend/sdl/text_cache.hpp"
#include "engine/backend/sdl/triangle_batch.hpp"
#include "engine/render/draw_list.hpp"

#include <SDL.h>
#include <vector>

namespace engine::sdl {

// Paints a draw list on an SDL renderer: black bars, then the canvas clipped to its box, its
// ground from kept tiles.
class sdl_painter {
public:
    explicit sdl_painter(SDL_Renderer* renderer);

    void paint(const render::draw_list& list, const letterbox& box, int width, int height);

private:
    SDL_Renderer* renderer_;
    text_cache texts_;
    triangle_batch triangles_;
    ground_tiles ground_;
    bool first_frame_ = true;
};

} // namespace engine::sdl
