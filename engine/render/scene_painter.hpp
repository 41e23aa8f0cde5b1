#pragma once

#include "engine/handle.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/ui_painter.hpp"
#include "engine/render/ui_pointer.hpp"
#include "engine/render/world_painter.hpp"
#include "engine/world_fwd.hpp"

#include <functional>

namespace engine {
class picture_book;
}

namespace engine::render {

// What the device adds to a frame: the size of its pixels and the pointer.
struct frame_context {
    // Layout units per device pixel.
    float pixel = 1;
    bool touch_controls = false;
    const std::vector<vec2>* fingers = nullptr;
};

// Builds a frame's draw list from the world's components: the ground colour, the world through
// the rendering camera, the user interface, the touch pads, then whatever the overlay hook adds
// (the ad stand-ins draw there). The brush it paints with carries the world's picture book.
class scene_painter {
public:
    // Once every frame, drawn or not: skid marks, smoke and the animators' clock move on.
    void advance(world& w);
    void paint(world& w, draw_list& out, const frame_context& ctx);

    ui_pointer& pointer() { return pointer_; }
    void set_overlay(std::function<void(world&, brush&)> overlay) { overlay_ = std::move(overlay); }

private:
    void paint_touch_pads(brush& b, const frame_context& ctx);

    world_painter world_;
    ui_painter ui_;
    ui_pointer pointer_;
    double clock_ = 0;
    handle<picture_book> book_;
    std::function<void(world&, brush&)> overlay_;
};

} // namespace engine::render
