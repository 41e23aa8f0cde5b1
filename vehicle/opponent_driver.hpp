#pragma once

#include "vehicle/line_driver.hpp"

#include <functional>

namespace vehicle {

// Races the line cleanly: no drifting, the planned speed scaled by its skill, and room for the
// player: beside the player's car, or with it close behind, it keeps to its own side of the
// track instead of closing the door on the line, and it does not run into the car ahead.
class opponent_driver : public line_driver {
public:
    using line_driver::line_driver;

    // The car to leave room for, asked every step; none (or an empty answer) leaves the line
    // to this driver alone.
    void set_traffic(std::function<const vehicle_controller*()> other) {
        traffic_ = std::move(other);
    }

private:
    driver_inputs drive_on_line(const car_state& s, const vehicle_controller& car) override;
    // Metres left of the line to aim for, and the speed to keep (m/s), with the other car
    // where it is.
    void make_room(const vehicle_controller& other, float& lateral, float& target);

    std::function<const vehicle_controller*()> traffic_;
    race_line::place other_;
    bool other_located_ = false;
    float side_ = 0; // 1 keeping left of the other car, -1 right of it, 0 on the line
};

} // namespace vehicle
