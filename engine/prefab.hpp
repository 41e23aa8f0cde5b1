#pragma once

#include <functional>
#include <string>

namespace engine {

class game_object;

// An object template (a car, say): copying it builds a new object tree at a position.
struct prefab {
    std::string name;
    std::function<void(game_object& root)> build;
};

} // namespace engine
