#include "vehicle/opponent_driver.hpp"

#include "vehicle/vehicle_controller.hpp"

namespace vehicle {

driver_inputs opponent_driver::drive(const vehicle_controller& car) {
    follow(car);
    driver_inputs out;
    if (waiting(car, out)) {
        return out;
    }
    const car_state s = read(car);
    if (recovering(s, car, out)) {
        return out;
    }
    out.steer = steer_to(s, car, lookahead(s.speed), 0);
    hold_speed(s, target_speed(car, s), out);
    return out;
}

} // namespace vehicle
