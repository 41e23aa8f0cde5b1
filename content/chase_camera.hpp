#pragma once

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"

namespace content {

// The level's main camera: glides after the player's car, a little ahead of where it goes, and
// widens its view gently as the car speeds up.
class chase_camera : public engine::component {
public:
    float smooth_time = 0.12f;
    // Seconds of the car's velocity the view leads by.
    float lead_seconds = 0.35f;
    // Half the view's height in metres at rest and from zoom_speed on: the shortest car
    // (4 m) stays at least a twelfth of the view's height long.
    float rest_half_height = 20;
    float fast_half_height = 24;
    float zoom_speed = 40;         // m/s
    float zoom_smooth_time = 0.8f; // seconds the zoom takes to follow a change of speed

    void late_update() override;

private:
    engine::vec3 velocity_;
    float zoom_velocity_ = 0;
};

} // namespace content
