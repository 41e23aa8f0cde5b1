/*
 * Keeps one array of component pointers per hook, and each component remembers its index in every
 * array it joined. Removal therefore writes a null at that index without searching, and compact()
 * later squeezes the nulls out in order and renumbers the rest.
 */
#include "engine/hook_lists.hpp"

#include <bit>

namespace engine {

void hook_lists::add(component& c) {
    for (std::size_t i = 0; i < hook_count; ++i) {
        if ((c.hooks_ & hooks[i]) != 0) {
            c.places_->hook_slots[i] = static_cast<component::slot_index>(lists_[i].size());
            lists_[i].push_back(&c);
        }
    }
}

void hook_lists::remove(component& c) {
    for (std::size_t i = 0; i < hook_count; ++i) {
        if ((c.hooks_ & hooks[i]) != 0 && c.places_->hook_slots[i] < lists_[i].size() &&
            lists_[i][c.places_->hook_slots[i]] == &c) {
            lists_[i][c.places_->hook_slots[i]] = nullptr;
            gaps_ = true;
        }
    }
}

void hook_lists::compact() {
    if (!gaps_) {
        return;
    }
    for (std::size_t i = 0; i < hook_count; ++i) {
        auto& list = lists_[i];
        std::size_t kept = 0;
        for (component* c : list) {
            if (c != nullptr) {
                c->places_->hook_slots[i] = static_cast<component::slot_index>(kept);
                list[kept++] = c;
            }
        }
        list.resize(kept);
    }
    gaps_ = false;
}

const std::vector<component*>& hook_lists::with(component_hook hook) const {
    // The flag's lowest set bit is the index, so 0b100 gives 2; hooks must list its flags in bit
    // order.
    return lists_[static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hook)))];
}

} // namespace engine
