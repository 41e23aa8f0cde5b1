/*
 * Places rectangles on the layout canvas, caches the picture a sprite names, and keeps the
 * controls' values and press counts.
 */
#include "engine/ui.hpp"

#include "engine/game_object.hpp"
#include "engine/picture_book.hpp"

#include <algorithm>

namespace engine {

rect ui_rect::absolute() const {
    rect r = area;
    // An ancestor without a ui_rect adds nothing and the walk goes on: areas at x 100 and 20 give
    // 120.
    for (game_object* p = object().parent(); p != nullptr; p = p->parent()) {
        if (auto* up = p->get<ui_rect>()) {
            r.x += up->area.x;
            r.y += up->area.y;
        }
    }
    return r;
}

void image::set_sprite(std::string name) {
    sprite_ = std::move(name);
    looked_in_.reset();
}

const picture* image::picture_in(const picture_book& book) const {
    // A null result is cached too, so a name the book lacks is not searched for again until the
    // book or its version changes.
    if (looked_in_.get() != &book || looked_at_version_ != book.version()) {
        found_ = sprite_.empty() ? nullptr : book.find(sprite_);
        looked_in_ = &book;
        looked_at_version_ = book.version();
    }
    return found_;
}

void slider::set_value(float v) {
    value_ = std::clamp(v, min_value, max_value);
}

void dropdown::choose(int v) {
    value_ = v;
    if (on_value_changed) {
        on_value_changed();
    }
}

bool button::answers_to(std::string_view name) const {
    return name == object().name() || name == operation || name == label();
}

std::string button::label() const {
    return argument.empty() ? operation : operation + "(" + argument + ")";
}

void button::click() {
    ++presses_;
    if (on_click) {
        on_click();
    }
}

} // namespace engine
