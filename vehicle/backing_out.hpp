#pragma once

#include "vehicle/driver.hpp"

namespace vehicle {

struct car_sight;

// A keyboard player's way off a wall and back round: stuck with the throttle down, or facing
// back along the line at low speed, reverse with the wheels turned one way and drive forward
// with them turned the other, until the car faces along the line and drives forward.
class backing_out {
public:
    // line_error: degrees from the car's nose to the line's direction, counter-clockwise.
    // throttle_down: the throttle key is down. True while it drives; fills out then.
    bool drive(const car_sight& s, float line_error, bool throttle_down, driver_inputs& out);
    bool active() const { return leg_ != leg::none; }

private:
    enum class leg { none, back, forward };

    leg leg_ = leg::none;
    float leg_time_ = 0;
    float stuck_for_ = 0;
};

} // namespace vehicle
