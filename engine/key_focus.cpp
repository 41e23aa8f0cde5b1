/*
 * Picks the button that has the keyboard focus and turns a key into a press, a focus move or
 * nothing. The caller passes the reachable buttons afresh on each call, and the one piece of state
 * kept is a handle to the button last chosen, which counts only while that button is alive and
 * still in the list.
 */
#include "engine/key_focus.hpp"

#include "engine/game_object.hpp"

#include <algorithm>

namespace engine {

namespace {

// Buttons whose tops lie this close count as one row of the reading order.
constexpr float same_row = 40;

bool reads_before(const button* a, const button* b) {
    const rect ra = a->get<ui_rect>()->absolute();
    const rect rb = b->get<ui_rect>()->absolute();
    if (std::abs(ra.y - rb.y) > same_row) {
        return ra.y < rb.y;
    }
    return ra.x < rb.x;
}

bool is_reachable(const std::vector<button*>& reachable, const button* b) {
    return b != nullptr && std::find(reachable.begin(), reachable.end(), b) != reachable.end();
}

} // namespace

button* key_focus::current(const std::vector<button*>& reachable) const {
    if (button* b = chosen_.get(); is_reachable(reachable, b)) {
        return b;
    }
    // Searching from the back makes the last default button in the list win over earlier ones.
    const auto top = std::find_if(reachable.rbegin(), reachable.rend(),
                                  [](const button* b) { return b->is_default; });
    return top == reachable.rend() ? nullptr : *top;
}

const button* key_focus::focused(const std::vector<button*>& reachable) const {
    return current(reachable);
}

void key_focus::move(const std::vector<button*>& reachable, button& from, int step) {
    std::vector<button*> order;
    for (button* b : reachable) {
        if (b->get<ui_rect>() != nullptr) {
            order.push_back(b);
        }
    }
    std::stable_sort(order.begin(), order.end(), reads_before);
    const auto at = std::find(order.begin(), order.end(), &from);
    if (order.empty() || at == order.end()) {
        return;
    }
    const auto count = static_cast<long>(order.size());
    // Adding count keeps the left side from going negative: from index 0 of 3 with step -1, (0 - 1
    // + 3) % 3 is 2, so the focus wraps to the last button.
    const long index = ((at - order.begin()) + step + count) % count;
    chosen_ = order[static_cast<std::size_t>(index)];
}

key_focus::outcome key_focus::on_key(const std::vector<button*>& reachable, key k) {
    button* focus = current(reachable);
    if (k == key::confirm) {
        return {focus, focus != nullptr};
    }
    // Shortcuts are tried before focus movement, so an arrow key that a button claims presses it
    // and leaves the focus alone.
    const auto top = std::find_if(reachable.rbegin(), reachable.rend(),
                                  [k](const button* b) { return b->shortcut == k; });
    if (top != reachable.rend()) {
        return {*top, true};
    }
    if (focus == nullptr) {
        return {};
    }
    switch (k) {
    case key::previous:
    case key::up:
        move(reachable, *focus, -1);
        return {nullptr, true};
    case key::next:
    case key::down:
        move(reachable, *focus, 1);
        return {nullptr, true};
    default:
        return {};
    }
}

} // namespace engine
