#pragma once

#include "engine/math.hpp"

#include <box2d/box2d.h>

namespace engine {

class collider;

// Where a collider sits in its body's frame.
struct body_offset {
    vec2 position;
    float degrees = 0;
};

// Creates the fixtures of c on body; throws std::invalid_argument naming the object, the field
// and the value when the shape cannot be built (too few points, concave, too small).
void add_collider_fixtures(const collider& c, b2Body& body, body_offset at, void* user_data);

} // namespace engine
