#include "vehicle/player_driver.hpp"

#include "engine/world_services.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace vehicle {

driver_inputs player_driver::drive(const vehicle_controller& car) {
    engine::input& in = services().input();
    if (in.autopilot() && stand_in_ && stand_in_.get() != this) {
        return stand_in_->drive(car);
    }
    if (in.keyboard_driver() && keyboard_stand_in_ && keyboard_stand_in_.get() != this) {
        return keyboard_stand_in_->drive(car);
    }
    if (in.reactive_seconds() > 0 && reactive_stand_in_) {
        // Repeating this every call keeps the delayed view, which is replaced only when the
        // delay's step count changes.
        reactive_stand_in_->set_reaction(in.reactive_seconds());
        return reactive_stand_in_->drive(car);
    }
    if (car.engine_running() || car.engine_starting()) {
        in.note_driving();
    }
    const engine::driving_axes& axes = in.axes();
    return {axes.throttle, axes.steer, axes.brake, axes.handbrake};
}

} // namespace vehicle
