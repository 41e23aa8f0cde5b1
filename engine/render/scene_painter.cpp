/*
 * Paints one frame of a world into a draw list, back to front: the world, the interface, the touch
 * pads if asked for, then the overlay if one is set. advance() moves the clock and the world
 * painter's state on by a frame, while paint() takes the clock as it finds it. Both read the
 * quality level from the platform each time, so a change of level takes effect at the next call.
 */
#include "engine/render/scene_painter.hpp"

#include "engine/picture_book.hpp"
#include "engine/render/draw_icon.hpp"
#include "engine/render/touch_controls.hpp"
#include "engine/world.hpp"

#include <algorithm>

namespace engine::render {

namespace {

constexpr color ground{0.17f, 0.32f, 0.16f, 1};
constexpr color empty_canvas{0.08f, 0.09f, 0.11f, 1};
constexpr color pad_face{1, 1, 1, 0.16f};
constexpr color pad_held{1, 1, 1, 0.38f};
constexpr color pad_mark{1, 1, 1, 0.7f};
constexpr float pad_mark_share = 0.5f;

} // namespace

void scene_painter::advance(world& w) {
    // Unscaled time, so the interface's clock does not follow the world's time scale.
    clock_ += static_cast<double>(w.unscaled_delta_time());
    world_.advance(w, preset_for(w.platform().quality_level()));
}

void scene_painter::paint(world& w, draw_list& out, const frame_context& ctx) {
    const bool has_camera = world_painter::rendering_camera(w) != nullptr;
    out.clear(has_camera ? ground : empty_canvas);
    const quality_preset preset = preset_for(w.platform().quality_level());
    // Two pixels of margin keep the fringes of shapes just off the edge.
    const float margin = 2 * ctx.pixel;
    // The book lives as long as the run: look it up once, not in every frame.
    if (!book_) {
        // While no book has been found, this search runs again at each paint.
        const auto books = w.find_components<picture_book>();
        book_ = books.empty() ? nullptr : books.front();
    }
    // Without antialiasing the feather is 0, which gives hard edges. With a pixel of 1.5 the
    // margin is 3, so culling starts 3 units outside each canvas edge.
    brush b(out, {preset.antialias ? ctx.pixel : 0,
                  ctx.pixel,
                  preset.max_circle_segments,
                  true,
                  {-margin, -margin, layout_width + 2 * margin, layout_height + 2 * margin},
                  book_.get()});
    world_.paint(w, b, preset);
    ui_.paint(w, b, preset, pointer_, clock_);
    if (ctx.touch_controls) {
        paint_touch_pads(b, ctx);
    }
    if (overlay_) {
        overlay_(w, b);
    }
}

void scene_painter::paint_touch_pads(brush& b, const frame_context& ctx) {
    for (const touch_pad_place& p : touch_pads()) {
        bool held = false;
        // Without a finger list, no pad is shown as held.
        if (ctx.fingers != nullptr) {
            held = std::any_of(ctx.fingers->begin(), ctx.fingers->end(),
                               [&](vec2 f) { return p.area.contains(f); });
        }
        draw_icon(b, "rounded", p.area, held ? pad_held : pad_face);
        // The mark is a centred square: on a 200 by 160 pad its side is 80, inset by 60 and 40.
        const float mark = std::min(p.area.width, p.area.height) * pad_mark_share;
        draw_icon(b, pad_picture(p.pad),
                  {p.area.x + (p.area.width - mark) / 2, p.area.y + (p.area.height - mark) / 2,
                   mark, mark},
                  pad_mark);
    }
}

} // namespace engine::render
