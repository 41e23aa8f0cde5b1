#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace engine {

class game_object;
class rigid_body;

// Base of every collider; the physics module derives its shapes from it. A collider belongs to
// the rigid body on its object or its nearest ancestor, else it is static. Its shape is read
// when it is enabled.
class collider : public component {
public:
    bool is_trigger() const { return trigger_; }
    float friction() const { return friction_; }
    float restitution() const { return restitution_; }
    // Taken by the physics world at its next step.
    void set_trigger(bool trigger);
    void set_friction(float friction);
    void set_restitution(float restitution);

    void on_enable() final;
    void on_disable() final;

private:
    void material_changed();

    bool trigger_ = false;
    float friction_ = 0.3f;
    float restitution_ = 0.1f;
    bool announced_ = false; // to the physics world, while enabled
};

struct collision {
    handle<game_object> other;
    handle<collider> other_collider;
    int contact_count = 0;
    float relative_speed = 0; // m/s, the contact points' fastest relative velocity
    // m/s with which the two bodies closed in along the contact normal: a scrape along a wall
    // has a high relative speed but little of it is approach.
    float normal_speed = 0;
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
    // Rigid bodies and colliders announce themselves while they are enabled and active.
    virtual void body_enabled(rigid_body& /*body*/) {}
    virtual void body_disabled(rigid_body& /*body*/) {}
    virtual void collider_enabled(collider& /*shape*/) {}
    virtual void collider_disabled(collider& /*shape*/) {}
    // An announced collider's trigger flag or surface changed.
    virtual void collider_material_changed(collider& /*shape*/) {}
};

} // namespace engine
