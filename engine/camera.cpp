/*
 * Converts positions between the viewport and the world for a camera that may be rotated, and
 * eases values towards a target. The two conversions undo each other in x and y: one scales, turns
 * and shifts, the other does the opposite in reverse order. The vector smooth_damp runs the scalar
 * one on each axis.
 */
#include "engine/camera.hpp"

#include "engine/game_object.hpp"

#include <cmath>

namespace engine {

vec3 camera::viewport_to_world(vec3 viewport) const {
    const vec3 p = object().position();
    // With half_height 30, a viewport y of 1 lies (1 - 0.5) * 2 * 30 = 30 units above the centre
    // before the turn.
    const vec2 offset = engine::rotate(
        vec2{(viewport.x - 0.5f) * 2 * half_width(), (viewport.y - 0.5f) * 2 * half_height},
        object().rotation());
    return {p.x + offset.x, p.y + offset.y, p.z + viewport.z};
}

vec2 camera::world_to_viewport(vec2 world_point) const {
    const vec3 p = object().position();
    const vec2 local =
        engine::rotate(vec2{world_point.x - p.x, world_point.y - p.y}, -object().rotation());
    return {local.x / (2 * half_width()) + 0.5f, local.y / (2 * half_height) + 0.5f};
}

float smooth_damp(float current, float target, float& velocity, float smooth_time,
                  float delta_time) {
    // Exact solution of a critically damped spring, with the exponential approximated by a
    // cubic: stable for any frame time.
    constexpr float min_smooth_time = 0.0001f;
    // Keeps omega finite when smooth_time is zero or negative.
    smooth_time = std::fmax(min_smooth_time, smooth_time);
    const float omega = 2.0f / smooth_time;
    const float x = omega * delta_time;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * delta_time;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        // output now equals target, so the glide stops here; the test avoids 0 / 0 when delta_time
        // is 0.
        velocity = delta_time > 0 ? (output - target) / delta_time : 0;
    }
    return output;
}

vec3 smooth_damp(vec3 current, vec3 target, vec3& velocity, float smooth_time, float delta_time) {
    return {smooth_damp(current.x, target.x, velocity.x, smooth_time, delta_time),
            smooth_damp(current.y, target.y, velocity.y, smooth_time, delta_time),
            smooth_damp(current.z, target.z, velocity.z, smooth_time, delta_time)};
}

} // namespace engine
