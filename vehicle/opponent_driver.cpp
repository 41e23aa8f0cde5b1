/*
 * Steers each step at the line itself, 11 m ahead at 20 m/s, then sets pedals for the planned
 * speed.
 */
#include "vehicle/opponent_driver.hpp"

#include "vehicle/vehicle_controller.hpp"

namespace vehicle {

driver_inputs opponent_driver::drive_on_line(const car_state& s, const vehicle_controller& car) {
    driver_inputs out;
    out.steer = steer_to(s, car, lookahead(s.speed), 0);
    hold_speed(s, target_speed(car, s), out);
    return out;
}

} // namespace vehicle
