#pragma once

#include "vehicle/driver.hpp"
#include "vehicle/reactive_driver.hpp"

namespace vehicle {

// The player's controls: the engine's driving axes. While the run's autopilot is on, the
// driver component named as the stand-in (normally an autopilot on the same car) drives; while
// the run asks for the keyboard driver, the one named for that does, and while it asks for the
// reactive driver, that one drives with the reaction time asked for.
class player_driver : public driver {
public:
    driver_inputs drive(const vehicle_controller& car) override;
    void set_stand_in(driver* d) { stand_in_ = d; }
    void set_keyboard_stand_in(driver* d) { keyboard_stand_in_ = d; }
    void set_reactive_stand_in(reactive_driver* d) { reactive_stand_in_ = d; }

private:
    engine::handle<driver> stand_in_;
    engine::handle<driver> keyboard_stand_in_;
    engine::handle<reactive_driver> reactive_stand_in_;
};

} // namespace vehicle
