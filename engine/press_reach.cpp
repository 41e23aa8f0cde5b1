/*
 * Works out which controls a press can reach by walking the world's components in creation order
 * and dropping controls that a later blocking image overlaps. The lookups by name and by point all
 * start from the lists reachable_controls builds, so they agree on what is covered. A screen_cover
 * that is up empties those lists, and interface_takes_press_at then claims the press wherever it
 * lands. Nothing is kept between calls, so each answer reflects the world at that moment.
 */
#include "engine/press_reach.hpp"

#include "engine/game_object.hpp"
#include "engine/world.hpp"

#include <algorithm>

namespace engine {

namespace {

// Rectangles that only share an edge do not overlap: one ending at x 100 leaves another starting
// at x 100 free.
bool overlaps(const rect& a, const rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Null also for a blocking image without a ui_rect, which therefore covers nothing.
const ui_rect* cover_place(const component& c) {
    const auto* cover = dynamic_cast<const image*>(&c);
    return cover != nullptr && cover->blocks_pointer ? c.get<ui_rect>() : nullptr;
}

// A control without a ui_rect is never at a point, though it can still be found by name.
bool at(const component& c, vec2 point) {
    const auto* place = c.get<ui_rect>();
    return place != nullptr && place->absolute().contains(point);
}

// In creation (drawing) order, each control that takes presses, less those a later cover
// overlaps.
template <class Control, class Takes>
std::vector<Control*> reachable_controls(const world& w, Takes takes) {
    if (covering_screen(w) != nullptr) {
        return {};
    }
    std::vector<Control*> reachable;
    // One pass is enough because of the order: a cover removes only controls already collected.
    // With button A, a panel over it, then button B on the panel, A is erased and B stays.
    for (component* c : w.find_components<component>()) {
        if (auto* control = dynamic_cast<Control*>(c)) {
            if (takes(*control)) {
                reachable.push_back(control);
            }
            // A control of the wanted type is not tested as a cover, even when takes turns it
            // down.
            continue;
        }
        const ui_rect* cover = cover_place(*c);
        if (cover == nullptr) {
            continue;
        }
        const rect area = cover->absolute();
        // A control with no place on the layout lies under any cover.
        std::erase_if(reachable, [&](const Control* under) {
            const auto* place = under->template get<ui_rect>();
            return place == nullptr || overlaps(area, place->absolute());
        });
    }
    return reachable;
}

template <class Control> Control* topmost_at(const std::vector<Control*>& controls, vec2 point) {
    // Searched from the back, since the control created last is drawn on top.
    const auto top = std::find_if(controls.rbegin(), controls.rend(),
                                  [&](const Control* c) { return at(*c, point); });
    return top == controls.rend() ? nullptr : *top;
}

} // namespace

screen_cover* covering_screen(const world& w) {
    for (screen_cover* s : w.find_components<screen_cover>()) {
        if (s->covering()) {
            return s;
        }
    }
    return nullptr;
}

std::vector<button*> reachable_buttons(const world& w) {
    return reachable_controls<button>(w, [](const button& b) { return b.interactable; });
}

std::vector<dropdown*> reachable_dropdowns(const world& w) {
    return reachable_controls<dropdown>(w, [](const dropdown&) { return true; });
}

button* reachable_button(const world& w, std::string_view name, bool ready) {
    for (button* b : reachable_buttons(w)) {
        // With ready set, a matching button that has not started is passed over and a later match
        // can still be returned.
        if (b->answers_to(name) && (!ready || b->started())) {
            return b;
        }
    }
    return nullptr;
}

button* reachable_button_at(const world& w, vec2 point) {
    return topmost_at(reachable_buttons(w), point);
}

dropdown* reachable_dropdown_at(const world& w, vec2 point) {
    return topmost_at(reachable_dropdowns(w), point);
}

bool interface_takes_press_at(const world& w, vec2 point) {
    if (covering_screen(w) != nullptr || reachable_button_at(w, point) != nullptr) {
        return true;
    }
    const auto shown = w.find_components<component>();
    return std::any_of(shown.begin(), shown.end(), [&](const component* c) {
        // Covers are tested separately because a blocking image takes the press even where no
        // button lies.
        const ui_rect* cover = cover_place(*c);
        return cover != nullptr && cover->absolute().contains(point);
    });
}

} // namespace engine
