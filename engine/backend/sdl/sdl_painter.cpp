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
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect clip{static_cast<int>(std::lround(box.offset_x)),
                        static_cast<int>(std::lround(box.offset_y)),
                        width - 2 * static_cast<int>(std::lround(box.offset_x)),
                        height - 2 * static_cast<int>(std::lround(box.offset_y))};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const auto& all = list.vertices();
    for (const render::draw_item& item : list.items()) {
        if (item.what == render::draw_item::kind::text) {
            texts_.draw(list.texts()[item.first], box.scale, {box.offset_x, box.offset_y});
            continue;
        }
        vertices_.resize(item.count);
        for (std::size_t i = 0; i < item.count; ++i) {
            const render::vertex& v = all[item.first + i];
            const vec2 p = box.to_pixels(v.position);
            vertices_[i] = {
                {p.x, p.y},
                {channel(v.tint.r), channel(v.tint.g), channel(v.tint.b), channel(v.tint.a)},
                {0, 0}};
        }
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(item.count),
                           nullptr, 0);
    }
    texts_.end_frame();
}

} // namespace engine::sdl
