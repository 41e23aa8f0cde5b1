/*
 * Keeps named sound recipes in a map and runs them only in make_all(), so registering a clip makes
 * no samples.
 */
#include "engine/clip_registry.hpp"

#include <utility>

namespace engine {

void clip_registry::add(std::string name, recipe make) {
    recipes_.insert_or_assign(std::move(name), std::move(make));
}

bool clip_registry::contains(std::string_view name) const {
    return recipes_.find(name) != recipes_.end();
}

std::vector<std::string> clip_registry::names() const {
    std::vector<std::string> out;
    for (const auto& entry : recipes_) {
        out.push_back(entry.first);
    }
    return out;
}

std::map<std::string, sound, std::less<>> clip_registry::make_all(int rate) const {
    std::map<std::string, sound, std::less<>> made;
    for (const auto& [name, make] : recipes_) {
        // Recipes run one after another in name order; an exception from one ends the whole call.
        made.emplace(name, make(rate));
    }
    return made;
}

} // namespace engine
