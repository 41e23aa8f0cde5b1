/*
 * Draws one frame from a draw list in a fixed order: texts are prepared, the output is cleared,
 * the bars are filled, and then the ground and the listed items are painted inside the canvas
 * clip. Texts, triangles and ground tiles each have a helper that lives as long as the painter,
 * and all of them draw on the same renderer.
 */
#include "engine/backend/sdl/sdl_painter.hpp"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

// ground_ is handed triangles_, so triangles_ must stay declared before it in the class.
sdl_painter::sdl_painter(SDL_Renderer* renderer)
    : renderer_(renderer), texts_(renderer), triangles_(renderer), ground_(renderer, triangles_) {}

void sdl_painter::paint(const render::draw_list& list, const letterbox& box, int width,
                        int height) {
    texts_.prepare(list.texts(), box.scale);
    if (first_frame_) {
        // After the texts: they may have made their texture anew.
        triangles_.use_for_first_frame(texts_.atlas(), texts_.white());
    }
    // The whole output, as big as it is now: a viewport left from before a resize would be
    // stale.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A clear is far cheaper than a filled rectangle: the canvas colour everywhere, then the
    // bars.
    const color bg = list.background();
    SDL_Color clear{channel(bg.r), channel(bg.g), channel(bg.b), 255};
    const auto& ground = list.ground();
    // Once the ground has a backdrop colour, that replaces the canvas colour, and the ground is
    // painted with the same value.
    if (ground && ground->triangles && ground_.backdrop()) {
        clear = *ground_.backdrop();
    }
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    // Bars and clip share these rounded offsets, so they meet without a gap: an offset of 18.75 in
    // a 600-pixel-high window gives 19-pixel bars and a clip 562 high.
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
    // Set only after the bars, which lie outside it and would otherwise be cut away.
    SDL_RenderSetClipRect(renderer_, &clip);
    if (ground && ground->triangles) {
        ground_.paint(*ground, box, clip, clear);
    }
    const auto& all = list.vertices();
    const vec2 offset{box.offset_x, box.offset_y};
    // List order is paint order, so later items cover earlier ones. An item's first is an index
    // into the array of its own kind.
    for (const render::draw_item& item : list.items()) {
        switch (item.what) {
        case render::draw_item::kind::text:
            texts_.draw(list.texts()[item.first], box.scale, offset);
            break;
        case render::draw_item::kind::triangles:
            triangles_.draw(&all[item.first], item.count, box.scale, offset);
            break;
        case render::draw_item::kind::soft_discs:
            triangles_.draw(&list.soft_discs()[item.first], item.count, box.scale, offset);
            break;
        }
    }
    texts_.end_frame();
    triangles_.first_frame_done();
    first_frame_ = false;
}

} // namespace engine::sdl
