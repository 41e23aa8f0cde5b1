#include "engine/ui.hpp"

#include "engine/game_object.hpp"

#include <algorithm>

namespace engine {

rect ui_rect::absolute() const {
    rect r = area;
    for (game_object* p = object().parent(); p != nullptr; p = p->parent()) {
        if (auto* up = p->get<ui_rect>()) {
            r.x += up->area.x;
            r.y += up->area.y;
        }
    }
    return r;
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
