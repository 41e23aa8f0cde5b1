#pragma once

#include "engine/math.hpp"
#include "engine/physics_hooks.hpp"

#include <vector>

namespace engine {

// A rectangle of the given size, centred on offset (object space) and turned by angle degrees.
class box_collider : public collider {
public:
    box_collider() = default;
    explicit box_collider(vec2 box_size, vec2 centre = {}, float degrees = 0)
        : size(box_size), offset(centre), angle(degrees) {}

    vec2 size{1, 1};
    vec2 offset;
    float angle = 0;
};

class circle_collider : public collider {
public:
    circle_collider() = default;
    explicit circle_collider(float r, vec2 centre = {}) : radius(r), offset(centre) {}

    float radius = 0.5f;
    vec2 offset;
};

// A convex polygon of 3 to 8 points in object space, in either winding.
class polygon_collider : public collider {
public:
    polygon_collider() = default;
    explicit polygon_collider(std::vector<vec2> corners) : points(std::move(corners)) {}

    std::vector<vec2> points;
};

// A line through points in object space (walls); closed when loop is set. Collides on both
// sides; never a trigger.
class chain_collider : public collider {
public:
    chain_collider() = default;
    chain_collider(std::vector<vec2> vertices, bool closed)
        : points(std::move(vertices)), loop(closed) {}

    std::vector<vec2> points;
    bool loop = false;
};

} // namespace engine
