#include "vehicle/tyre_model.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

// Longitudinal grip left when the wheel spins or locks: mostly along the heading.
constexpr float saturated_long_share = 0.9f;
// Slip ratio at which a tyre gives its full longitudinal grip.
constexpr float peak_slip_ratio = 0.1f;
// Past the peak the side grip falls off over this many peak angles.
constexpr float fall_off_peaks = 2.0f;
constexpr float min_rolling_speed = 0.05f; // m/s

float side_curve(const tyre_params& tyre, float slip_degrees) {
    const float a = std::abs(slip_degrees);
    const float peak = tyre.peak_slip_degrees;
    if (a <= peak) {
        return a / peak;
    }
    const float past = std::min(1.0f, (a - peak) / (peak * fall_off_peaks));
    return 1 - (1 - tyre.slide_grip) * past;
}

} // namespace

tyre_output tyre_force(const tyre_params& tyre, const tyre_input& in) {
    tyre_output out;
    const float v_long = dot(in.contact_velocity, in.heading);
    const float v_lat = dot(in.contact_velocity, in.right);
    out.slip.slip_angle = slip_angle_degrees(in.contact_velocity, in.heading, in.right);
    out.slip.sideways_slip = sideways_slip(in.contact_velocity, in.right);

    const float limit = std::max(0.0f, tyre.grip * in.grip_scale * in.load);
    float f_long = in.drive_force;
    if (std::abs(v_long) >= min_rolling_speed) {
        // Braking slows the wheel down to rest within the step, never backwards.
        const float stop = std::abs(v_long) * in.carried_mass / in.step_seconds;
        f_long -= (v_long > 0 ? 1.0f : -1.0f) * std::min(in.brake_force, stop);
    } else {
        // Standing: the brake holds against the drive and against creeping.
        const float creep = v_long * in.carried_mass / in.step_seconds;
        f_long -= std::clamp(in.drive_force + creep, -in.brake_force, in.brake_force);
    }

    const float demand = limit > 0 ? f_long / limit : 0;
    bool saturated = false;
    if (std::abs(demand) > 1) {
        saturated = true;
        f_long = (f_long > 0 ? 1.0f : -1.0f) * limit * saturated_long_share;
    }
    const bool locking = saturated && f_long * v_long < 0;
    if (saturated) {
        out.slip.slip_ratio = locking ? -1.0f : peak_slip_ratio * std::abs(demand);
    } else {
        out.slip.slip_ratio = peak_slip_ratio * (v_long >= 0 ? demand : -demand);
    }

    const float side_limit = limit * in.side_share;
    const float side_room = std::sqrt(std::max(0.0f, side_limit * side_limit - f_long * f_long));
    const float stop_lat = std::abs(v_lat) * in.carried_mass / in.step_seconds;
    const float f_side = std::min(side_room * side_curve(tyre, out.slip.slip_angle), stop_lat);
    const float f_lat = v_lat > 0 ? -f_side : f_side;

    out.force = in.heading * f_long + in.right * f_lat;
    out.sliding = saturated || std::abs(out.slip.slip_angle) > tyre.peak_slip_degrees;
    return out;
}

} // namespace vehicle
