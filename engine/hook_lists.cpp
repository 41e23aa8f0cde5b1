/*
 * Sorts components into one list per hook by their hook bits. Removal leaves a null so that
 * indexes hold for a walk in progress; compact() shifts entries, so it must not run during one.
 */
#include "engine/hook_lists.hpp"

#include <algorithm>
#include <bit>

namespace engine {

void hook_lists::add(component& c) {
    for (std::size_t i = 0; i < hook_count; ++i) {
        if ((c.hooks_ & hooks[i]) != 0) {
            lists_[i].push_back(&c);
        }
    }
}

void hook_lists::remove(const component& c) {
    for (std::size_t i = 0; i < hook_count; ++i) {
        if ((c.hooks_ & hooks[i]) == 0) {
            continue;
        }
        auto& list = lists_[i];
        // Later components are more often the ones destroyed (cars, effects, dialogues).
        const auto it = std::find(list.rbegin(), list.rend(), &c);
        if (it != list.rend()) {
            *it = nullptr;
            gaps_ = true;
        }
    }
}

void hook_lists::compact() {
    if (!gaps_) {
        return;
    }
    for (auto& list : lists_) {
        std::erase(list, nullptr);
    }
    gaps_ = false;
}

const std::vector<component*>& hook_lists::with(component_hook hook) const {
    // The bit's position is the index: a hook of value 4 has two trailing zeros and selects
    // lists_[2], so the order of hooks must follow the bits.
    return lists_[static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hook)))];
}

} // namespace engine
