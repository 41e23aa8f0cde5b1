/*
 * Reports a body's enabling and disabling to the world's physics system, if there is one, and
 * supplies the position add_force_at measures its arm from.
 */
#include "engine/rigid_body.hpp"

#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace engine {

vec2 rigid_body::object_position() const {
    return object().position().xy();
}

void rigid_body::on_enable() {
    if (physics_system* p = world().physics()) {
        p->body_enabled(*this);
    }
}

void rigid_body::on_disable() {
    if (physics_system* p = world().physics()) {
        p->body_disabled(*this);
    }
}

} // namespace engine
