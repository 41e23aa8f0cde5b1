#pragma once

#include "vehicle/line_driver.hpp"

namespace vehicle {

// Drives the player's car round the line and drifts on purpose: in a suitable bend it carries
// a little more speed than grip allows and feeds the throttle so the rear steps out (with a
// dab of handbrake if it will not), holds the slide with counter-steer until the bend opens,
// and gives it up near the walls or when the steering could not catch it any more.
class autopilot : public line_driver {
public:
    explicit autopilot(std::shared_ptr<const race_line> line);
    autopilot(const std::vector<engine::vec2>& centre, float width);

    enum class phase { grip, hold };
    phase current_phase() const { return phase_; }

private:
    driver_inputs drive_on_line(const car_state& s, const vehicle_controller& car) override;
    // Backing away from a wall ends a drift.
    void on_recovering() override { end_drift(); }
    driver_inputs hold_drift(const car_state& s, const vehicle_controller& car, float steer,
                             float target);
    void end_drift();

    phase phase_ = phase::grip;
    float phase_time_ = 0;
    float cooldown_ = 0;
    float turn_sign_ = 0; // 1 for a left bend, -1 for a right one
    bool dabbed_ = false;
    float dab_left_ = 0;
};

} // namespace vehicle
