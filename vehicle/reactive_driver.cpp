#include "vehicle/reactive_driver.hpp"

#include "engine/frame_timing.hpp"
#include "geometry/vec2.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

using engine::vec2;
using geometry::heading_deg;
using geometry::wrap_degrees;

constexpr float step_seconds = engine::fixed_step_seconds;
constexpr float min_aim = 10.0f; // m ahead
constexpr float max_aim = 40.0f;
// Far enough ahead that a late reaction still steers smoothly onto the line.
constexpr float aim_seconds = 1.0f;
// Drifting a bend.
constexpr float slide_curvature = 1.0f / 80.0f;
constexpr float slide_end_curvature = 1.0f / 160.0f;
constexpr float min_slide_speed = 12.0f; // m/s
constexpr float turn_in_seconds = 0.15f;
constexpr float tap_seconds = 0.2f;
constexpr float min_slide_seconds = 0.8f;
constexpr float slide_cooldown = 0.6f;
constexpr float wall_room = 3.0f;    // m from the wall at which the driver will not slide
constexpr float lost_tail = 70.0f;   // degrees: the slide is gone, catch it
constexpr float wide_of_line = 2.0f; // m towards the outside wall: lift
// After backing off a wall.
constexpr float pull_away_seconds = 3.0f;
constexpr float pull_away_speed = 10.0f; // m/s
constexpr float feather_seconds = 0.1f;  // the throttle key on, then off, as long
// Slower (18 km/h), the nose off the travel is a car turning at a crawl, not a slide: caught
// with opposite lock and the throttle off, it noses back into the wall it has just left.
constexpr float min_catch_speed = 5.0f; // m/s

float key(bool down) {
    return down ? 1.0f : 0.0f;
}

float sign_of(float v) {
    return v > 0 ? 1.0f : -1.0f;
}

} // namespace

reactive_driver::reactive_driver(std::shared_ptr<const race_line> line, float reaction_seconds)
    : follower_(std::move(line)), view_(reaction_seconds) {}

reactive_driver::reactive_driver(const std::vector<vec2>& centre, float width,
                                 float reaction_seconds)
    : reactive_driver(std::make_shared<const race_line>(centre, width), reaction_seconds) {}

void reactive_driver::set_reaction(float seconds) {
    delayed_view fresh(seconds);
    if (fresh.delay_steps() != view_.delay_steps()) {
        view_ = std::move(fresh);
    }
}

driver_inputs reactive_driver::drive(const vehicle_controller& car) {
    const car_sight& s = view_.see(car);
    follower_.keep_plan(car);
    hands_.feel_wheels(car, s.steer_limit);
    return hands_.press(decide(s, car));
}

// The arc from where the car was seen going through a point of the line ahead, and the
// wheels' angle to it on this wheelbase with the slip the front tyres need for it.
float reactive_driver::line_angle(const car_sight& s, const vehicle_controller& car) const {
    const float speed = s.velocity.length();
    const float facing = heading_deg(s.heading);
    const float travel = line_follower::travel_degrees(s, facing);
    const race_line& line = follower_.line();
    const vec2 to_aim = line.point_at(follower_.place().station +
                                      std::clamp(speed * aim_seconds, min_aim, max_aim)) -
                        s.position;
    const float path = line_follower::arc_angle(to_aim, travel, speed, min_aim, car.params());
    // Counter-clockwise angles from the nose, turned into the wheels' right-positive one.
    return -(wrap_degrees(travel - facing) + path);
}

driver_inputs reactive_driver::decide(const car_sight& s, const vehicle_controller& car) {
    follower_.locate(s.position);
    const race_line& line = follower_.line();
    const race_line::place& place = follower_.place();
    if (!s.running) {
        phase_ = phase::grip;
        catching_ = false;
        return {};
    }
    driver_inputs out;
    const float line_error = wrap_degrees(line.heading_at(place.station) - heading_deg(s.heading));
    if (backing_.drive(s, line_error, hands_.keys().throttle > 0, out)) {
        phase_ = phase::grip;
        catching_ = false;
        pulling_away_ = pull_away_seconds;
        return out;
    }
    pulling_away_ -= step_seconds;
    const float speed = s.velocity.length();
    // The nose left of the travel: positive.
    const float slide = speed < min_catch_speed ? 0.0f : s.slide_angle();
    // The road ahead is seen as the car was seen: its bends are braked for a reaction later.
    const float look = speed * (line_follower::speed_look_seconds + view_.delay_seconds());
    const float target = follower_.target_speed(car, place.station + look, daring);
    out.steer = hands_.steer_key(line_angle(s, car), s.steer_limit);
    out.throttle = key(speed < target);
    out.brake = key(speed > target + line_follower::brake_over);
    // Off a wall at walking pace, a full throttle spins a drift car round again: feathered.
    if (pulling_away_ > 0 && speed < pull_away_speed) {
        out.throttle = key(std::fmod(pulling_away_, feather_seconds * 2) < feather_seconds);
    }

    const float bend = line.curvature_at(place.station + look);
    const bool room = std::abs(place.lateral) < line.width() * 0.5f - wall_room;
    phase_time_ += step_seconds;
    cooldown_ -= step_seconds;
    const auto caught = [&] {
        // Full opposite lock, the wheels turned towards the travel, and off the throttle, which
        // would only push the tail further round.
        out.steer = sign_of(slide);
        out.throttle = 0;
        out.brake = 0;
        return out;
    };
    if (phase_ == phase::grip) {
        const bool bend_ahead = std::abs(bend) > slide_curvature && speed > min_slide_speed && room;
        // The tail stepping out into a bend is a drift begun: held through the bend, not caught.
        const bool stepping_out = bend_ahead && slide * sign_of(bend) > catch_from;
        if (std::abs(slide) > catch_from && !stepping_out) {
            catching_ = true;
        } else if (std::abs(slide) < catch_until) {
            catching_ = false;
        }
        if (catching_) {
            return caught();
        }
        if (!bend_ahead || (cooldown_ > 0 && !stepping_out)) {
            return out;
        }
        bend_sign_ = sign_of(bend);
        phase_ = stepping_out ? phase::drift : phase::entry;
        phase_time_ = 0;
        countering_ = false;
    }
    const float into_bend = -bend_sign_; // a left bend steers left: -1
    const float tail = slide * bend_sign_;
    if (phase_ == phase::entry) {
        // Turned in first, then the handbrake with the wheels held into the bend.
        if (phase_time_ < turn_in_seconds + tap_seconds) {
            return {1, into_bend, 0, key(phase_time_ >= turn_in_seconds)};
        }
        phase_ = phase::drift;
    }
    const bool bend_over = std::abs(bend) < slide_end_curvature || bend * bend_sign_ < 0;
    if ((bend_over && phase_time_ > min_slide_seconds) || tail > lost_tail || !room) {
        phase_ = phase::grip;
        cooldown_ = slide_cooldown;
        catching_ = std::abs(slide) > catch_until;
        return catching_ ? caught() : out;
    }
    // Below the angle the wheels point where the car should go, along the line; past it,
    // full counter-lock.
    countering_ = tail > counter_past;
    if (countering_) {
        out.steer = -into_bend;
    }
    // Running wide of the line towards the outside wall: off the throttle, the nose tucks in.
    const float wide = -place.lateral * bend_sign_;
    out.throttle = key(tail < lift_past && wide < wide_of_line);
    out.brake = 0;
    return out;
}

} // namespace vehicle
