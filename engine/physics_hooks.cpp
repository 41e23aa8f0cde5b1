#include "engine/physics_hooks.hpp"

#include "engine/world.hpp"

namespace engine {

void collider::on_enable() {
    if (physics_system* p = world().physics()) {
        p->collider_enabled(*this);
    }
}

void collider::on_disable() {
    if (physics_system* p = world().physics()) {
        p->collider_disabled(*this);
    }
}

} // namespace engine
