#include "vehicle/line_driver.hpp"

#include "engine/frame_timing.hpp"
#include "engine/game_object.hpp"
#include "engine/world_services.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

using engine::vec2;
using geometry::wrap_degrees;

constexpr float gravity = 9.81f;
constexpr float step_seconds = engine::fixed_step_seconds;
constexpr float kmh_per_mps = 3.6f;
// Planned braking uses this share of the car's brakes.
constexpr float brake_share = 0.6f;
constexpr float min_direction_speed = 2.0f; // m/s: slower, the heading is the direction
constexpr float steer_gain = 1.2f;          // degrees of steering per degree of error
constexpr float steer_damping = 0.06f;      // degrees of steering per degree/s of error change
constexpr float slide_damping = 0.15f;      // degrees of steering per degree/s of slide
constexpr float front_slip_margin = 2.0f;   // degrees past the tyre's peak the front may use
constexpr float min_lookahead = 7.0f;       // m
constexpr float max_lookahead = 24.0f;      // m
constexpr float lookahead_seconds = 0.55f;
constexpr float speed_gain = 0.5f;   // throttle per m/s short of the target
constexpr float brake_gain = 0.5f;   // brake per m/s over the target
constexpr float brake_margin = 1.0f; // m/s over the target before braking
constexpr float speed_lead_seconds = 0.35f;
constexpr float wall_room = 2.0f;        // m from the wall that counts as close
constexpr float near_wall_share = 0.75f; // of the planned speed, close to a wall
constexpr float stuck_speed = 1.5f;      // m/s
constexpr float stuck_seconds = 1.0f;
constexpr float min_turn_seconds = 0.6f; // each leg of a turn round lasts at least this
constexpr float max_turn_seconds = 2.5f;
constexpr float blocked_speed = 0.3f; // m/s: a leg that stalls has met a wall
constexpr float turn_speed = 3.0f;    // m/s: turning round is slow
constexpr float turn_throttle = 0.6f;
constexpr float aligned = 45.0f;          // degrees off the line's direction: drive on
constexpr float wrong_way_angle = 110.0f; // degrees off the line's direction
constexpr float wrong_way_speed = 8.0f;   // m/s
constexpr float pedal_pressed = 0.3f;

} // namespace

line_driver::line_driver(std::shared_ptr<const race_line> line) : line_(std::move(line)) {}

line_driver::line_driver(const std::vector<vec2>& centre, float width)
    : line_(std::make_shared<const race_line>(centre, width)) {}

void line_driver::start() {
    if (const auto* car = get<vehicle_controller>()) {
        replan(*car);
    }
}

// The plan follows the car: its grip, brakes, top speed and the steering it has at speed.
void line_driver::replan(const vehicle_controller& car) {
    const vehicle_params& p = car.params();
    planned_for_ = {p.tyres.grip * gravity,        p.brake_deceleration * brake_share,
                    car.top_speed() / kmh_per_mps, car.min_steer_angle(),
                    p.tyres.peak_slip_degrees,     p.wheelbase};
    plan_.plan(*line_, planned_for_);
}

float line_driver::lookahead(float speed) const {
    return std::clamp(speed * lookahead_seconds, min_lookahead, max_lookahead);
}

line_driver::car_state line_driver::read(const vehicle_controller& car) const {
    car_state s;
    s.velocity = car.velocity();
    s.speed = s.velocity.length();
    s.facing = heading_deg(car.heading());
    s.travel = s.speed > min_direction_speed ? heading_deg(s.velocity) : s.facing;
    s.slide = wrap_degrees(s.travel - s.facing);
    s.steer_limit = std::max(1.0f, car.steer_limit());
    return s;
}

void line_driver::follow(const vehicle_controller& car) {
    if (plan_.empty() || car.min_steer_angle() != planned_for_.steer_lock ||
        car.top_speed() / kmh_per_mps != planned_for_.top_speed) {
        replan(car);
    }
    const race_line::place now = line_->follow(car.position(), located_ ? &place_ : nullptr);
    if (located_) {
        progress_ += line_->ahead(place_.station, now.station);
    }
    place_ = now;
    located_ = true;
}

float line_driver::steer_to(const car_state& s, const vehicle_controller& car, float ahead,
                            float lateral) {
    const float station = place_.station + ahead;
    const vec2 dir = line_->direction_at(station);
    const vec2 target = line_->point_at(station) + left_normal(dir) * lateral;
    const float error = wrap_degrees(heading_deg(target - car.position()) - s.travel);
    const float change = (error - last_error_) / step_seconds;
    last_error_ = error;
    const float slide_change = (s.slide - last_slide_) / step_seconds;
    last_slide_ = s.slide;
    // The front wheels point along the travel, then turn by the error: against a slide this
    // is the counter-steer, given early while the slide grows. They never turn further from
    // the travel than the tyres grip (the bend's own angle plus the tyre's peak slip): more
    // lock would only scrub the front wide.
    float turn = steer_gain * error + steer_damping * change + slide_damping * slide_change;
    if (s.speed > min_direction_speed) {
        const vehicle_params& p = car.params();
        const float bend =
            p.wheelbase * std::abs(line_->curvature_at(station)) * engine::radians_to_degrees;
        const float most = bend + p.tyres.peak_slip_degrees + front_slip_margin;
        turn = std::clamp(turn, -most, most);
    }
    const float angle = -(s.slide + turn);
    return std::clamp(angle / s.steer_limit, -1.0f, 1.0f);
}

float line_driver::planned_speed(const vehicle_controller& car, float station) const {
    return std::min(plan_.at(*line_, station) * skill, car.top_speed() / kmh_per_mps);
}

float line_driver::target_speed(const vehicle_controller& car, const car_state& s) const {
    const float planned = planned_speed(car, place_.station + s.speed * speed_lead_seconds);
    // Close to a wall the car slows down to find the room to turn away from it.
    const float room = line_->width() * 0.5f - std::abs(place_.lateral);
    return room < wall_room ? planned * near_wall_share : planned;
}

void line_driver::hold_speed(const car_state& s, float target, driver_inputs& out) const {
    const float short_by = target - s.speed;
    out.throttle = std::clamp(short_by * speed_gain, 0.0f, 1.0f);
    out.brake = short_by < -brake_margin ? std::clamp(-short_by * brake_gain, 0.0f, 1.0f) : 0.0f;
}

driver_inputs line_driver::drive(const vehicle_controller& car) {
    follow(car);
    driver_inputs out;
    if (waiting(car, out)) {
        return out;
    }
    const car_state s = read(car);
    if (recovering(s, car, out)) {
        on_recovering();
        return out;
    }
    return drive_on_line(s, car);
}

// Backing out and turning round: a many-point turn, reversing with the wheels turned one way
// and pulling forward with them turned the other, until the car faces along the line.
bool line_driver::recovering(const car_state& s, const vehicle_controller& car,
                             driver_inputs& out) {
    const float error = wrap_degrees(line_->heading_at(place_.station) - s.facing);
    // Counter-clockwise needs the wheels right while reversing, left while driving forward.
    const float turn = error > 0 ? 1.0f : -1.0f;
    if (turning_ != turn_phase::none) {
        turn_time_ += step_seconds;
        const bool settled = turn_time_ > min_turn_seconds;
        if (settled && std::abs(error) < aligned) {
            turning_ = turn_phase::none;
            return false;
        }
        const bool blocked = settled && s.speed < blocked_speed;
        if (blocked || turn_time_ > max_turn_seconds) {
            turning_ = turning_ == turn_phase::back ? turn_phase::forward : turn_phase::back;
            turn_time_ = 0;
        }
        const float pedal = s.speed < turn_speed ? 1.0f : 0.0f;
        if (turning_ == turn_phase::back) {
            out = {0, turn, pedal, 0};
        } else {
            out = {pedal * turn_throttle, -turn, 0, 0};
        }
        return true;
    }
    const bool pushing = car.inputs().throttle > pedal_pressed && car.engine_running();
    stuck_for_ = pushing && s.speed < stuck_speed ? stuck_for_ + step_seconds : 0.0f;
    // Facing back along the line at low speed: turn round rather than a wide U-turn.
    const bool wrong_way =
        std::abs(error) > wrong_way_angle && s.speed < wrong_way_speed && car.engine_running();
    if (stuck_for_ > stuck_seconds || wrong_way) {
        stuck_for_ = 0;
        turning_ = turn_phase::back;
        turn_time_ = 0;
        out = {0, turn, 1, 0};
        return true;
    }
    return false;
}

bool line_driver::waiting(const vehicle_controller& car, driver_inputs& out) {
    if (!car.engine_running()) {
        waited_ = 0;
        return false;
    }
    if (waited_ >= start_delay) {
        return false;
    }
    waited_ += step_seconds;
    out = {0, 0, 0, 1}; // the handbrake: the foot brake held at rest would reverse
    return true;
}

} // namespace vehicle
