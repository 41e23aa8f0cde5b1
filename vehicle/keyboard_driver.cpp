#include "vehicle/keyboard_driver.hpp"

#include "engine/frame_timing.hpp"
#include "engine/world_services.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

using engine::vec2;
using geometry::wrap_degrees;

constexpr float step_seconds = engine::fixed_step_seconds;
constexpr float min_aim = 8.0f; // m ahead
constexpr float max_aim = 30.0f;
constexpr float aim_seconds = 0.6f;
// Sliding into a bend.
constexpr float slide_curvature = 1.0f / 80.0f;
constexpr float slide_end_curvature = 1.0f / 160.0f;
constexpr float min_slide_speed = 12.0f; // m/s
constexpr float turn_in_seconds = 0.15f;
constexpr float tap_seconds = 0.2f;
constexpr float min_slide_seconds = 0.8f;
constexpr float slide_cooldown = 0.6f;
constexpr float wall_room = 3.0f;    // m from the wall at which the driver will not slide
constexpr float tail_held = 14.0f;   // degrees of slide the driver holds
constexpr float tail_gain = 0.5f;    // degrees of steering per degree of slide off it
constexpr float tail_wild = 28.0f;   // degrees: lift past this
constexpr float tail_low = 5.0f;     // degrees: a dab of handbrake below this
constexpr float tail_lead = 0.2f;    // seconds the driver looks ahead on the tail's swing
constexpr float wide_of_line = 2.5f; // m towards the outside wall: steer in, ease off
constexpr float lost_tail = 70.0f;   // degrees: the slide is gone
float key(bool down) {
    return down ? 1.0f : 0.0f;
}

} // namespace

keyboard_driver::keyboard_driver(std::shared_ptr<const race_line> line)
    : follower_(std::move(line)) {}

keyboard_driver::keyboard_driver(const std::vector<vec2>& centre, float width)
    : keyboard_driver(std::make_shared<const race_line>(centre, width)) {}

driver_inputs keyboard_driver::drive(const vehicle_controller& car) {
    view_.see(car);
    follower_.keep_plan(car);
    return hands_.press(decide(car));
}

driver_inputs keyboard_driver::decide(const vehicle_controller& car) {
    const car_sight& s = view_.seen();
    hands_.feel_wheels(car, s.steer_limit);
    follower_.locate(s.position);
    const race_line& line = follower_.line();
    const race_line::place& place = follower_.place();
    if (!s.running) {
        phase_ = phase::grip;
        return {};
    }

    const float speed = s.velocity.length();
    const float facing = heading_deg(s.heading);
    const float travel = line_follower::travel_degrees(s, facing);
    const float line_error = wrap_degrees(line.heading_at(place.station) - facing);
    driver_inputs out;
    if (backing_.drive(s, line_error, hands_.keys().throttle > 0, out)) {
        phase_ = phase::grip;
        return out;
    }

    // Where the car is by now, carried on from what was seen by its speed and its turning.
    const float reaction_time = view_.delay_seconds();
    const float turned = s.yaw_rate * reaction_time;
    const float travel_now = travel + turned;
    const float slide_now = wrap_degrees(travel - facing); // counter-clockwise: tail out right
    const vec2 position_now =
        s.position + engine::rotate(s.velocity, turned * 0.5f) * reaction_time;
    const float station_now = place.station + speed * reaction_time;
    const vec2 to_aim =
        line.point_at(station_now + std::clamp(speed * aim_seconds, min_aim, max_aim)) -
        position_now;
    // The arc through the aim point from the way the car goes; the wheels point along the
    // travel and then along the arc: steering right is positive.
    const float path = line_follower::arc_angle(to_aim, travel_now, speed, min_aim, car.params());
    const float wanted = -(slide_now + path);
    const float look = speed * line_follower::speed_look_seconds;
    const float target = follower_.target_speed(car, place.station + look, daring);
    out.steer = hands_.steer_key(wanted, s.steer_limit);
    out.throttle = key(speed < target);
    out.brake = key(speed > target + line_follower::brake_over);

    const float bend = line.curvature_at(place.station + look);
    const bool room = std::abs(place.lateral) < line.width() * 0.5f - wall_room;
    phase_time_ += step_seconds;
    cooldown_ -= step_seconds;
    if (phase_ == phase::grip) {
        if (cooldown_ <= 0 && std::abs(bend) > slide_curvature && speed > min_slide_speed && room &&
            s.steer_limit >= min_tap_lock) {
            turn_sign_ = bend > 0 ? 1.0f : -1.0f;
            // Already stepping out into the bend: no tap, just hold it.
            phase_ = -turn_sign_ * slide_now > tail_low ? phase::hold : phase::tap;
            phase_time_ = 0;
            last_tail_ = -turn_sign_ * slide_now;
        }
        return out;
    }
    const float into_bend = -turn_sign_; // a left bend steers left: -1
    const float tail = -turn_sign_ * slide_now;
    if (phase_ == phase::tap) {
        // Turned in first, then the handbrake: the rear steps out of a car already yawing.
        if (phase_time_ < turn_in_seconds + tap_seconds) {
            return {1, into_bend, 0, key(phase_time_ >= turn_in_seconds)};
        }
        phase_ = phase::hold;
    }
    if (!counter_steer && tail < lost_tail) {
        return {1, into_bend, 0, 0};
    }
    const bool bend_over = std::abs(bend) < slide_end_curvature || bend * turn_sign_ < 0;
    if ((bend_over && phase_time_ > min_slide_seconds) || tail > lost_tail || !room) {
        phase_ = phase::grip;
        cooldown_ = slide_cooldown;
        return out;
    }
    out.brake = 0;
    // The tail's swing, from what was seen a step apart, tells where it is going.
    const float swing = (tail - last_tail_) / step_seconds;
    last_tail_ = tail;
    const float coming = tail + swing * tail_lead;
    const float wide = -place.lateral * turn_sign_; // towards the outside wall
    // The wheels follow the path as in grip (that alone counter-steers the slide), turned
    // further into the bend while the tail is short of the angle held, and out past it.
    const float hold = wanted + into_bend * tail_gain * (tail_held - coming);
    out.steer = hands_.steer_key(hold, s.steer_limit);
    out.throttle = key(coming < tail_wild && wide <= wide_of_line && speed < target);
    // A slide dying before the bend is over gets a dab of the handbrake.
    out.handbrake = key(coming < tail_low && wide <= wide_of_line && !bend_over);
    return out;
}

} // namespace vehicle
