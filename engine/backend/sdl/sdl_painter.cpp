#include "engine/backend/sdl/sdl_painter.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

} // namespace

void sdl_painter::paint(const render::draw_list& list, const letterbox& box, int width,
                        int height) {
    // The whole output, as big as it is now: a viewport left from before a resize would be
    // stale.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A clear is far cheaper than a filled rectangle: the canvas colour everywhere, then the
    // bars.
    const color bg = list.background();
    SDL_SetRenderDrawColor(renderer_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(renderer_);
    const int ox = static_cast<int>(std::lround(box.offset_x));
    const int oy = static_cast<int>(std::lround(box.offset_y));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (ox > 0) {
        const SDL_Rect bars[] = {{0, 0, ox, height}, {width - ox, 0, ox, height}};
        SDL_RenderFillRects(renderer_, bars, 2);
    }
    if (oy > 0) {
        const SDL_Rect bars[] = {{0, 0, width, oy}, {0, height - oy, width, oy}};
        SDL_RenderFillRects(renderer_, bars, 2);
    }
    const SDL_Rect clip{ox, oy, width - 2 * ox, height - 2 * oy};
    SDL_RenderSetClipRect(renderer_, &clip);
    const auto& all = list.vertices();
    for (const render::draw_item& item : list.items()) {
        if (item.what == render::draw_item::kind::text) {
            texts_.draw(list.texts()[item.first], box.scale, {box.offset_x, box.offset_y});
            continue;
        }
        // Runs of opaque triangles skip blending, which saves reading back every pixel.
        const auto opaque_at = [&](std::size_t i) {
            const render::vertex* t = &all[item.first + i];
            return t[0].tint.a >= 1 && t[1].tint.a >= 1 && t[2].tint.a >= 1;
        };
        std::size_t start = 0;
        while (start < item.count) {
            const bool opaque = opaque_at(start);
            vertices_.clear();
            std::size_t end = start;
            for (; end < item.count && opaque_at(end) == opaque; end += 3) {
                const render::vertex* t = &all[item.first + end];
                for (int k = 0; k < 3; ++k) {
                    const vec2 p = box.to_pixels(t[k].position);
                    vertices_.push_back({{p.x, p.y},
                                         {channel(t[k].tint.r), channel(t[k].tint.g),
                                          channel(t[k].tint.b), channel(t[k].tint.a)},
                                         {0, 0}});
                }
            }
            SDL_SetRenderDrawBlendMode(renderer_,
                                       opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, nullptr, vertices_.data(),
                               static_cast<int>(vertices_.size()), nullptr, 0);
            start = end;
        }
    }
    texts_.end_frame();
}

} // namespace engine::sdl
