#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace engine {

class game_object;

// Base of every collider; the physics module derives its shapes from it.
class collider : public component {
public:
    bool is_trigger = false;
};

struct collision {
    handle<game_object> other;
    handle<collider> other_collider;
    int contact_count = 0;
    float relative_speed = 0;
};

// The seam between the frame loop and a physics world: the loop calls step() for every fixed
// step, then dispatch_events() to deliver what that step recorded.
class physics_system {
public:
    virtual ~physics_system() = default;
    virtual void step(float seconds) = 0;
    virtual void dispatch_events() = 0;
    // Called before a scene's objects are torn down and after the new ones are built.
    virtual void scene_unloading() {}
};

} // namespace engine
