/*
 * Turns ground speed and throttle into engine revs, a gear and a force at the wheels. A step's
 * update() has to come before its drive_force(), which works from the revs and gear left behind.
 * The parameters are held by pointer, so they must outlive the drivetrain.
 */
#include "vehicle/drivetrain.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

constexpr float rad_per_s_to_rpm = 60.0f / (2.0f * 3.14159265f);
constexpr float idle_torque_share = 0.6f;
constexpr float redline_torque_share = 0.75f;
// A gear change needs the wheels to agree: no shifting below this ground speed.
constexpr float min_shift_speed = 1.0f; // m/s
// Share of peak torque the engine's friction and pumping take with the throttle closed.
constexpr float closed_throttle_torque_share = 0.12f;

} // namespace

void drivetrain::set_gear(int g) {
    gear_ = std::clamp(g, -1, top_gear());
}

float drivetrain::ratio() const {
    if (gear_ > 0) {
        return p_->gear_ratios[static_cast<std::size_t>(gear_ - 1)];
    }
    return gear_ < 0 ? p_->reverse_ratio : 0.0f;
}

float drivetrain::rev_share() const {
    return std::clamp((rpm_ - p_->idle_rpm) / (p_->redline_rpm - p_->idle_rpm), 0.0f, 1.0f);
}

float drivetrain::torque_share(const drivetrain_params& p, float rpm) {
    if (rpm >= p.redline_rpm) {
        return 0; // the limiter
    }
    // Torque climbs in a straight line from 0.6 of peak at idle to full at peak_rpm, then falls
    // towards 0.75 at the redline: halfway up it is 0.8, halfway down 0.875.
    if (rpm <= p.peak_rpm) {
        const float t = std::clamp((rpm - p.idle_rpm) / (p.peak_rpm - p.idle_rpm), 0.0f, 1.0f);
        return idle_torque_share + (1 - idle_torque_share) * t;
    }
    const float t = (rpm - p.peak_rpm) / (p.redline_rpm - p.peak_rpm);
    return 1 - (1 - redline_torque_share) * t;
}

void drivetrain::update(float wheel_ground_speed, float throttle, bool running) {
    if (!running) {
        rpm_ = 0;
        return;
    }
    if (gear_ == 0 && throttle > 0) {
        gear_ = 1;
    }
    const float wheel_rpm = std::abs(wheel_ground_speed) / p_->wheel_radius * rad_per_s_to_rpm;
    const float coupled = wheel_rpm * ratio() * p_->final_drive;
    const float free_revs = p_->idle_rpm + throttle * (p_->peak_rpm - p_->idle_rpm);
    // In gear the wheels set the revs, held at idle or above so that a standing car can still pull
    // away; in neutral the throttle alone sets them.
    rpm_ = gear_ == 0 ? free_revs : std::max(p_->idle_rpm, coupled);
    if (gear_ <= 0 || std::abs(wheel_ground_speed) < min_shift_speed) {
        return;
    }
    // Shifts one gear at most per call, and rpm_ keeps the old gear's revs until the next update.
    if (rpm_ > p_->shift_up_rpm && gear_ < top_gear()) {
        ++gear_;
    } else if (rpm_ < p_->shift_down_rpm && gear_ > 1) {
        --gear_;
    }
}

float drivetrain::engine_brake_force() const {
    const float torque = p_->peak_torque * closed_throttle_torque_share;
    // Neutral has a ratio of 0, so the engine holds nothing back there.
    return torque * std::abs(ratio()) * p_->final_drive / p_->wheel_radius;
}

float drivetrain::drive_force(float throttle) const {
    if (gear_ == 0 || throttle <= 0) {
        return 0;
    }
    const float torque = p_->peak_torque * torque_share(*p_, rpm_) * throttle;
    const float force = torque * ratio() * p_->final_drive * p_->efficiency / p_->wheel_radius;
    return gear_ < 0 ? -force : force;
}

} // namespace vehicle
