/*
 * Passes a collider's enabling, disabling and surface changes on to the world's physics system, if
 * it has one. announced_ decides whether a surface change is passed on.
 */
#include "engine/physics_hooks.hpp"

#include "engine/world.hpp"

namespace engine {

void collider::on_enable() {
    if (physics_system* p = world().physics()) {
        // Set before the call, so a setter run from inside collider_enabled is already passed on.
        announced_ = true;
        p->collider_enabled(*this);
    }
}

void collider::on_disable() {
    announced_ = false;
    if (physics_system* p = world().physics()) {
        p->collider_disabled(*this);
    }
}

void collider::set_trigger(bool trigger) {
    trigger_ = trigger;
    material_changed();
}

void collider::set_friction(float friction) {
    friction_ = friction;
    material_changed();
}

void collider::set_restitution(float restitution) {
    restitution_ = restitution;
    material_changed();
}

// Only announced colliders have fixtures to change; the others are read when announced.
void collider::material_changed() {
    if (!announced_) {
        return;
    }
    if (physics_system* p = world().physics()) {
        p->collider_material_changed(*this);
    }
}

} // namespace engine
