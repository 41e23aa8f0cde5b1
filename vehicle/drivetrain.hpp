#pragma once

#include "vehicle/vehicle_params.hpp"

namespace vehicle {

// The engine's torque curve and an automatic gearbox. Gear 0 is neutral, -1 reverse.
class drivetrain {
public:
    explicit drivetrain(const drivetrain_params& p) : p_(&p) {}

    int gear() const { return gear_; }
    void set_gear(int g);
    int top_gear() const { return static_cast<int>(p_->gear_ratios.size()); }
    float rpm() const { return rpm_; }
    // 0 at idle, 1 at the redline: what the engine sound follows.
    float rev_share() const;

    // Engine speed from the driven wheels' ground speed, then the automatic shift.
    void update(float wheel_ground_speed, float throttle, bool running);
    // Force at the driven wheels (both together) for a throttle from 0 to 1.
    float drive_force(float throttle) const;
    // Force at the driven wheels (both together) that the engine holds the car back with in
    // gear while the throttle is closed: what slows a car left alone to a stop.
    float engine_brake_force() const;
    // Share of peak torque the engine gives at rpm.
    static float torque_share(const drivetrain_params& p, float rpm);

private:
    float ratio() const;

    const drivetrain_params* p_;
    int gear_ = 0;
    float rpm_ = 0;
};

} // namespace vehicle
