#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

constexpr float layout_aspect = 16.0f / 9.0f;

// A top-down orthographic camera looking along +z at the world's xy plane. The enabled camera
// with the highest depth renders the world.
class camera : public component {
public:
    // Half the visible height in world units.
    float half_height = 30;
    int depth = 0;

    float half_width() const { return half_height * layout_aspect; }
    // Viewport x and y from 0 to 1 ((0, 0) bottom left), z the distance in front of the camera.
    vec3 viewport_to_world(vec3 viewport) const;
    vec2 world_to_viewport(vec2 world) const;
};

// The critically damped glide towards a target: smooth_time is about the time to arrive;
// velocity is carried from call to call.
float smooth_damp(float current, float target, float& velocity, float smooth_time,
                  float delta_time);
vec3 smooth_damp(vec3 current, vec3 target, vec3& velocity, float smooth_time, float delta_time);

} // namespace engine
