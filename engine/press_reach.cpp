#include "engine/press_reach.hpp"

#include "engine/game_object.hpp"
#include "engine/world.hpp"

#include <algorithm>

namespace engine {

namespace {

bool overlaps(const rect& a, const rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool blocks(const component& c) {
    const auto* cover = dynamic_cast<const image*>(&c);
    return cover != nullptr && cover->blocks_pointer && c.get<ui_rect>() != nullptr;
}

} // namespace

std::vector<button*> reachable_buttons(const world& w) {
    for (const screen_cover* s : w.find_components<screen_cover>()) {
        if (s->covering()) {
            return {};
        }
    }
    std::vector<button*> reachable;
    for (component* c : w.find_components<component>()) {
        if (auto* b = dynamic_cast<button*>(c)) {
            if (b->interactable) {
                reachable.push_back(b);
            }
            continue;
        }
        if (!blocks(*c)) {
            continue;
        }
        const rect cover = c->get<ui_rect>()->absolute();
        // A button with no place on the layout lies under any cover.
        std::erase_if(reachable, [&](const button* b) {
            const auto* place = b->get<ui_rect>();
            return place == nullptr || overlaps(cover, place->absolute());
        });
    }
    return reachable;
}

button* reachable_button(const world& w, std::string_view name, bool ready) {
    for (button* b : reachable_buttons(w)) {
        if (b->answers_to(name) && (!ready || b->started())) {
            return b;
        }
    }
    return nullptr;
}

} // namespace engine
