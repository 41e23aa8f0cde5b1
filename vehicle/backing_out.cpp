#include "vehicle/backing_out.hpp"

#include "engine/frame_timing.hpp"
#include "vehicle/delayed_view.hpp"

#include <cmath>

namespace vehicle {
namespace {

constexpr float step_seconds = engine::fixed_step_seconds;
constexpr float stuck_speed = 1.5f; // m/s
constexpr float stuck_seconds = 1.0f;
constexpr float min_leg_seconds = 0.6f;
constexpr float max_leg_seconds = 2.0f;
constexpr float blocked_speed = 0.3f; // m/s: a leg that stalls has met a wall
constexpr float aligned = 45.0f;      // degrees off the line: drive on
constexpr float wrong_way = 110.0f;   // degrees off the line
constexpr float wrong_way_speed = 8.0f;
constexpr float crawl_speed = 3.0f; // m/s while backing and turning

float key(bool down) {
    return down ? 1.0f : 0.0f;
}

} // namespace

bool backing_out::drive(const car_sight& s, float line_error, bool throttle_down,
                        driver_inputs& out) {
    const float speed = s.velocity.length();
    const float turn = line_error > 0 ? 1.0f : -1.0f;
    if (leg_ != leg::none) {
        leg_time_ += step_seconds;
        const bool settled = leg_time_ > min_leg_seconds;
        // Done facing along the line, and driving forward: a car still rolling back would
        // undo the turn.
        if (settled && std::abs(line_error) < aligned && leg_ == leg::forward) {
            leg_ = leg::none;
            stuck_for_ = 0;
            return false;
        }
        if ((settled && speed < blocked_speed) || leg_time_ > max_leg_seconds) {
            leg_ = leg_ == leg::back ? leg::forward : leg::back;
            leg_time_ = 0;
        }
        // Each leg first stops the car rolling the other way, then crawls.
        const float along = s.velocity.x * s.heading.x + s.velocity.y * s.heading.y;
        if (leg_ == leg::back) {
            out = {0, turn, key(speed < crawl_speed || along > 0), 0};
        } else {
            out = {key(speed < crawl_speed || along < 0), -turn, 0, 0};
        }
        return true;
    }
    stuck_for_ = throttle_down && speed < stuck_speed ? stuck_for_ + step_seconds : 0.0f;
    if (stuck_for_ > stuck_seconds ||
        (std::abs(line_error) > wrong_way && speed < wrong_way_speed)) {
        leg_ = leg::back;
        leg_time_ = 0;
        out = {0, turn, 1, 0};
        return true;
    }
    return false;
}

} // namespace vehicle
