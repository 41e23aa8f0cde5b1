#pragma once

#include "vehicle/line_driver.hpp"

namespace vehicle {

// Races the line cleanly: no drifting, the planned speed scaled by its skill.
class opponent_driver : public line_driver {
public:
    using line_driver::line_driver;

private:
    driver_inputs drive_on_line(const car_state& s, const vehicle_controller& car) override;
};

} // namespace vehicle
