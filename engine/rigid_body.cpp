#include "engine/rigid_body.hpp"

#include "engine/game_object.hpp"

namespace engine {

vec2 rigid_body::object_position() const { return object().position().xy(); }

} // namespace engine
