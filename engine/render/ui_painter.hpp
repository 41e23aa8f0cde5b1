#pragma once

#include "engine/render/brush.hpp"
#include "engine/render/quality.hpp"
#include "engine/render/ui_pointer.hpp"

namespace engine {
class world;
class game_object;
} // namespace engine

namespace engine {
struct line_picture;
} // namespace engine

namespace engine::render {

// Draws the user interface over the world: every active object with a layout rectangle and its
// widgets, parents before children, later siblings on top; an open dropdown list over all. The
// images' sprites come from the brush's picture book.
class ui_painter {
public:
    // seconds: the renderer's clock (unscaled), which drives the animators.
    void paint(world& w, brush& b, const quality_preset& preset, const ui_pointer& pointer,
               double seconds);

private:
    void paint_object(const game_object& obj, float alpha);
    void paint_widgets(const game_object& obj, rect area, float alpha);
    void paint_line_picture(const line_picture& drawing, rect area, float alpha);
    void paint_text(const game_object& obj, rect area, float alpha);
    void paint_open_list(const dropdown& d);

    brush* brush_ = nullptr;
    const quality_preset* preset_ = nullptr;
    const ui_pointer* pointer_ = nullptr;
    double seconds_ = 0;
    std::vector<vec2> placed_;
    std::vector<vec2> simplified_;
};

// The blink animation's opacity at a time: a smooth pulse between faint and full.
float blink_alpha(double seconds);

} // namespace engine::render
