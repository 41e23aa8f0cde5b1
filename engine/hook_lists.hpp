#pragma once

#include "engine/component.hpp"

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

// The components whose type overrides each per-step hook, in creation order: the frame's
// phases walk these instead of every component. A component joins when it is added and leaves
// when it is destroyed. One that is disabled or inactive stays and is skipped by its flags, so
// a list never shifts under a phase that walks it, and the frame sees the same order of calls.
class hook_lists {
public:
    void add(component& c);
    // Leaves a gap at the component's own place, closed by compact(): no search.
    void remove(component& c);
    void compact();
    // One hook's list; it may grow while it is walked, so walk it by index.
    const std::vector<component*>& with(component_hook hook) const;

private:
    static constexpr std::size_t hook_count = component::hook_count;
    static constexpr std::array<component_hook, hook_count> hooks{hook_fixed_update, hook_update,
                                                                  hook_late_update};

    std::array<std::vector<component*>, hook_count> lists_;
    bool gaps_ = false;
};

} // namespace engine
