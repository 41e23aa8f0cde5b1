#include "vehicle/autopilot.hpp"

#include "engine/frame_timing.hpp"
#include "engine/world_services.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

constexpr float step_seconds = engine::fixed_step_seconds;
constexpr float drift_curvature = 1.0f / 70.0f;    // bends tighter than this radius get a drift
constexpr float release_curvature = 1.0f / 140.0f; // the drift ends where the bend opens
constexpr float min_drift_speed = 12.0f;           // m/s
constexpr float bend_lead_seconds = 0.3f;          // the bend is looked for this far ahead
constexpr float dab_throttle = 0.4f;
constexpr float dab_seconds = 0.06f;
constexpr float dab_after_seconds = 0.4f;
constexpr float min_hold_seconds = 0.8f;
constexpr float cooldown_seconds = 0.5f;
constexpr float wall_margin = 3.0f; // m from the wall at which a drift is given up
// The rear right wheel's sideways slip the drift aims between.
constexpr float wanted_slip = 0.13f;
constexpr float strong_slip = 0.22f;
constexpr float weak_slip = 0.06f;
constexpr float settled_slip = 0.05f;
// Share of the steering lock the slide may take before the driver stops feeding it.
constexpr float counter_share = 0.8f;
constexpr float wide_margin = 2.0f; // m outside the line
constexpr float max_slide = 12.0f;  // degrees: wider slides carry the car into the walls
// A drift carries a little more speed through the bend than gripping would.
constexpr float drift_speed_share = 1.03f;
constexpr float spin_slide = 45.0f;    // degrees: past this the drift is lost
constexpr float feed_throttle = 0.15f; // added while the slip is short of the wanted one
constexpr float steady_throttle = 0.15f;
// The autopilot drives at the grip limit, where the rear starts to slide.
constexpr float autopilot_skill = 1.0f;

} // namespace

autopilot::autopilot(std::shared_ptr<const race_line> line) : line_driver(std::move(line)) {
    skill = autopilot_skill;
}

autopilot::autopilot(const std::vector<engine::vec2>& centre, float width)
    : line_driver(centre, width) {
    skill = autopilot_skill;
}

void autopilot::end_drift() {
    phase_ = phase::grip;
    phase_time_ = 0;
    cooldown_ = cooldown_seconds;
}

driver_inputs autopilot::drive_on_line(const car_state& s, const vehicle_controller& car) {
    driver_inputs out;
    phase_time_ += step_seconds;
    const float steer = steer_to(s, car, lookahead(s.speed), 0);
    const float target = target_speed(car, s);
    const float room = line().width() * 0.5f - wall_margin;
    const bool clear_of_walls = std::abs(place().lateral) < room;

    const float bend = line().curvature_at(place().station + s.speed * bend_lead_seconds);
    if (phase_ == phase::grip) {
        cooldown_ -= step_seconds;
        out.steer = steer;
        hold_speed(s, target, out);
        // A new drift starts only once the last one has settled: swinging straight from one
        // slide into the next (an S-bend) would spin the car.
        const bool settled = std::abs(car.rear_right_sideways_slip()) < settled_slip;
        if (cooldown_ <= 0 && std::abs(bend) > drift_curvature && s.speed > min_drift_speed &&
            clear_of_walls && settled) {
            phase_ = phase::hold;
            phase_time_ = 0;
            dabbed_ = false;
            dab_left_ = 0;
            turn_sign_ = bend > 0 ? 1.0f : -1.0f;
        }
        return out;
    }
    const float slide = -turn_sign_ * s.slide;
    const bool bend_over = std::abs(bend) < release_curvature || bend * turn_sign_ < 0;
    if ((bend_over && phase_time_ > min_hold_seconds) || !clear_of_walls || slide > spin_slide) {
        end_drift();
        out.steer = steer;
        hold_speed(s, target, out);
        return out;
    }
    return hold_drift(s, car, steer, target);
}

driver_inputs autopilot::hold_drift(const car_state& s, const vehicle_controller& car, float steer,
                                    float target) {
    driver_inputs out;
    out.steer = steer;
    const float slide = -turn_sign_ * s.slide;
    const float slip = std::abs(car.rear_right_sideways_slip());
    if (dab_left_ > 0) {
        dab_left_ -= step_seconds;
        out.handbrake = 1;
        out.throttle = dab_throttle;
        return out;
    }
    hold_speed(s, target * drift_speed_share, out);
    const float slide_cap = std::min(s.steer_limit * counter_share, max_slide);
    // Carried wide of the line towards the outside: too fast for this bend, ease off.
    const float wide = -place().lateral * turn_sign_;
    if (slide > slide_cap || slip > strong_slip || wide > wide_margin) {
        out.throttle = std::min(out.throttle, steady_throttle); // no more: it could not be caught
    } else if (slip < wanted_slip) {
        out.throttle = std::min(1.0f, out.throttle + feed_throttle);
        out.brake = 0;
        // The slide does not come: one dab of handbrake per bend swings the rear out.
        if (slip < weak_slip && !dabbed_ && phase_time_ > dab_after_seconds) {
            dabbed_ = true;
            dab_left_ = dab_seconds;
        }
    }
    return out;
}

} // namespace vehicle
