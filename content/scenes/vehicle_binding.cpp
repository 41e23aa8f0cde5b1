/*
 * Looks up the car's controller once, for the forwarding calls to use.
 */
#include "content/scenes/vehicle_binding.hpp"

#include "engine/game_object.hpp"

namespace content {

void controller_surface::awake() {
    controller_ = get<vehicle::vehicle_controller>();
}

} // namespace content
