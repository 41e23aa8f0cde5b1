/*
 * Turns a race line and a car's parameters into a speed plan, a tracked place on the line and a
 * front wheel angle. keep_plan has to run before target_speed reads the plan, while locate carries
 * the last place from one sighting to the next. The two static functions keep no state.
 */
#include "vehicle/line_follower.hpp"

#include "geometry/vec2.hpp"
#include "maths/maths.hpp"
#include "vehicle/delayed_view.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

constexpr float kmh_per_mps = 3.6f;
constexpr float gravity = 9.81f;
constexpr float brake_share = 0.5f;         // of the car's brakes the drivers plan with
constexpr float min_direction_speed = 2.0f; // m/s: slower, the heading is the direction

} // namespace

line_follower::line_follower(std::shared_ptr<const race_line> line) : line_(std::move(line)) {}

void line_follower::keep_plan(const vehicle_controller& car) {
    // Exact comparison works because both values are stored just as the car returned them, top
    // speed still in km/h.
    if (!plan_.empty() && planned_lock_ == car.min_steer_angle() &&
        planned_top_ == car.top_speed()) {
        return;
    }
    const vehicle_params& p = car.params();
    planned_lock_ = car.min_steer_angle();
    planned_top_ = car.top_speed();
    plan_.plan(*line_,
               {p.tyres.grip * gravity, p.brake_deceleration * brake_share,
                planned_top_ / kmh_per_mps, planned_lock_, p.tyres.peak_slip_degrees, p.wheelbase});
}

float line_follower::target_speed(const vehicle_controller& car, float station,
                                  float daring) const {
    // Daring scales the plan before the cap: 30 m/s dared at 1.2 gives 36, held to 35 by a 126
    // km/h top speed.
    return std::min(plan_.at(*line_, station) * daring, car.top_speed() / kmh_per_mps);
}

void line_follower::locate(engine::vec2 seen_at) {
    const race_line::place now = line_->follow(seen_at, located_ ? &place_ : nullptr);
    // The first sighting has no earlier place to measure from, so it adds no progress.
    if (located_) {
        progress_ += line_->ahead(place_.station, now.station);
    }
    place_ = now;
    located_ = true;
}

float line_follower::travel_degrees(const car_sight& s, float facing) {
    return s.velocity.length() > min_direction_speed ? geometry::heading_deg(s.velocity) : facing;
}

float line_follower::arc_angle(engine::vec2 to_aim, float travel, float speed, float min_aim,
                               const vehicle_params& p) {
    const float off =
        geometry::wrap_degrees(geometry::heading_deg(to_aim) - travel) * engine::degrees_to_radians;
    // Curvature of the circle that leaves along the travel and passes through the aim point: 30
    // degrees off at 20 m gives 0.05 per metre, a 20 m radius. The floor also prevents division by
    // zero.
    const float arc = 2 * maths::sin(off) / std::max(to_aim.length(), min_aim);
    // Share of the grip the arc uses, capped so the added slip never exceeds the tyre's peak.
    const float side_share =
        std::min(1.0f, speed * speed * std::abs(arc) / (p.tyres.grip * gravity));
    return maths::atan(arc * p.wheelbase) * engine::radians_to_degrees +
           std::copysign(side_share * p.tyres.peak_slip_degrees, arc);
}

} // namespace vehicle
