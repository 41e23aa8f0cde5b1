/*
 * Registers scenes under unique names and finds their indices by a linear search.
 */
#include "engine/scenes.hpp"

#include <stdexcept>

namespace engine {

int scene_list::add(std::string name, scene_builder build) {
    if (index_of(name)) {
        throw std::invalid_argument("scene \"" + name + "\" is already in the build list");
    }
    scenes_.push_back({std::move(name), std::move(build)});
    // The new entry is last: the first scene gets index 0, the second 1.
    return size() - 1;
}

std::optional<int> scene_list::index_of(std::string_view name) const {
    for (int i = 0; i < size(); ++i) {
        if (scenes_[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace engine
