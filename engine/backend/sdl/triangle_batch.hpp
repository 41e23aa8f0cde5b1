#pragma once

#include "engine/render/draw_list.hpp"

#include <SDL.h>
#include <cstddef>
#include <vector>

namespace engine::sdl {

// A colour channel from 0..1 as a byte.
Uint8 channel(float v);

// Hands runs of coloured triangles to an SDL renderer, placed by a scale and an offset (pixels
// = offset + position * scale). On SDL's software renderer, axis-aligned rectangles are cut so
// that neighbours meet without gaps.
class triangle_batch {
public:
    explicit triangle_batch(SDL_Renderer* renderer);
    ~triangle_batch();
    triangle_batch(const triangle_batch&) = delete;
    triangle_batch& operator=(const triangle_batch&) = delete;

    // Draws plain triangles with this texture's point of white until first_frame_done(): a
    // software GL makes a program for each way of drawing the first time it is used, and the
    // first frame waits for each; its texts are drawn from this texture anyway.
    void use_for_first_frame(SDL_Texture* texture, SDL_FPoint white);
    void first_frame_done() { first_frame_texture_ = nullptr; }
    void draw(const render::vertex* first, std::size_t count, float scale, vec2 offset);
    void draw(const render::soft_disc* first, std::size_t count, float scale, vec2 offset);

private:
    SDL_Renderer* renderer_;
    bool software_ = false;
    // A picture of a soft disc: a GL draws smoke as one square of it rather than as a fan of
    // triangles. Plain triangles stay untextured: a software GL fills them several times faster
    // than it samples a texture for them. SDL's software renderer draws discs better as plain
    // triangles and keeps to those.
    SDL_Texture* disc_ = nullptr;
    bool disc_made_ = false;
    SDL_Texture* first_frame_texture_ = nullptr;
    SDL_FPoint white_{0, 0};
    std::vector<render::vertex> fans_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_Vertex> broken_;
};

} // namespace engine::sdl
