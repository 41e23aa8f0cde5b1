/*
 * Maps an icon's unit square onto a rectangle of the canvas and leaves the shapes to the icon's
 * own draw function.
 */
#include "engine/render/draw_icon.hpp"

#include "engine/picture_book.hpp"

#include <algorithm>

namespace engine::render {

void draw_icon(brush& b, const icon& drawing, rect r, color tint) {
    const float size = std::min(r.width, r.height);
    const float w = drawing.fills ? r.width : size;
    const float h = drawing.fills ? r.height : size;
    // In a rectangle of 200 by 100, an icon kept square is 100 wide and starts 50 from the left.
    // One that fills gets offsets of 0.
    const float x0 = r.x + (r.width - w) / 2;
    const float y0 = r.y + (r.height - h) / 2;
    drawing.draw(
        b,
        [&](vec2 u) {
            return vec2{x0 + u.x * w, y0 + u.y * h};
        },
        size, tint);
}

bool draw_icon(brush& b, std::string_view name, rect r, color tint) {
    const picture_book* book = b.settings().pictures;
    const icon* drawing = book == nullptr ? nullptr : book->find_icon(name);
    if (drawing == nullptr) {
        return false;
    }
    draw_icon(b, *drawing, r, tint);
    return true;
}

} // namespace engine::render
