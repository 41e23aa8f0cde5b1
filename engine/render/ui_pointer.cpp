#include "engine/render/ui_pointer.hpp"

#include "engine/game_object.hpp"
#include "engine/press_reach.hpp"
#include "engine/world.hpp"

#include <algorithm>

namespace engine::render {

rect dropdown_option_rect(rect box, int index, int count) {
    const float n = static_cast<float>(std::max(count, 1));
    const float below = layout_height - (box.y + box.height);
    const float above = box.y;
    const float list = box.height * n;
    // Below the box when the list fits there, else above it; when it fits on neither side, the
    // roomier one with rows made as short as it takes, so no option leaves the canvas.
    const bool upward = list > below && (list <= above || above > below);
    const float row = std::min(box.height, (upward ? above : below) / n);
    const float i = static_cast<float>(index);
    const float y = upward ? box.y - row * (n - i) : box.y + box.height + row * i;
    return {box.x, y, box.width, row};
}

bool ui_pointer::press(world& w, vec2 point) {
    if (hook_ && hook_(w, point)) {
        return true;
    }
    if (dropdown* d = open_.get()) {
        open_.reset();
        auto* r = d->get<ui_rect>();
        if (r == nullptr || !d->is_active_and_enabled()) {
            return false;
        }
        const rect box = r->absolute();
        const int count = static_cast<int>(d->options.size());
        for (int i = 0; i < count; ++i) {
            if (dropdown_option_rect(box, i, count).contains(point)) {
                w.guarded_call(*d, "dropdown choice", [&] { d->choose(i); });
                return true;
            }
        }
        return true; // a press beside the open list closes it
    }
    dropdown* top = reachable_dropdown_at(w, point);
    if (top == nullptr) {
        return false;
    }
    open_ = handle<dropdown>(top);
    return true;
}

} // namespace engine::render
