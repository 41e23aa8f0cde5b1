/*
 * Keeps a car's recent sights in a ring one slot longer than the delay in steps, overwriting the
 * oldest each physics step and handing back the oldest one left, so a driver acts on the past.
 */
#include "vehicle/delayed_view.hpp"

#include "engine/frame_timing.hpp"
#include "geometry/vec2.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {
namespace {

constexpr float min_travel_speed = 0.5f; // m/s
// A delay a float's rounding puts a hair past a whole number of steps is that many steps.
constexpr float step_rounding = 1e-3f;

std::size_t steps_of(float seconds) {
    const float steps =
        std::ceil(std::max(0.0f, seconds) / engine::fixed_step_seconds - step_rounding);
    return static_cast<std::size_t>(steps);
}

} // namespace

car_sight car_sight::of(const vehicle_controller& car) {
    return {car.position(), car.velocity(),    car.heading(),
            car.yaw_rate(), car.steer_limit(), car.engine_running()};
}

float car_sight::slide_angle() const {
    if (velocity.length() < min_travel_speed) {
        return 0;
    }
    return geometry::wrap_degrees(geometry::heading_deg(heading) - geometry::heading_deg(velocity));
}

delayed_view::delayed_view(float delay_seconds) : sights_(steps_of(delay_seconds) + 1) {}

const car_sight& delayed_view::see(const vehicle_controller& car) {
    sights_[next_] = car_sight::of(car);
    next_ = (next_ + 1) % sights_.size();
    count_ = std::min(count_ + 1, sights_.size());
    return seen();
}

const car_sight& delayed_view::seen() const {
    // Until the ring fills, slot 0 holds the first sight; after that next_ has just moved on to
    // the oldest. With a two-step delay the third sight fills the three slots, next_ wraps to 0
    // and the sight there is two steps old.
    const std::size_t oldest = count_ < sights_.size() ? 0 : next_;
    return sights_[oldest];
}

float delayed_view::delay_seconds() const {
    return static_cast<float>(delay_steps()) * engine::fixed_step_seconds;
}

} // namespace vehicle
