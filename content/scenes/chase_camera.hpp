#pragma once

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"

namespace content {

// The level's main camera: follows the player's car with the view pushed ahead of where the
// car goes, so the faster it goes the more road ahead is in sight (the car sits behind the
// view's centre), centred on it at rest, and widens its view gently as the car speeds up.
class chase_camera : public engine::component {
public:
    // Seconds of following the car's position: short, so the lead below is what the view shows.
    float smooth_time = 0.05f;
    // Seconds of the car's velocity the view leads by, up to max_lead_share of half the view's
    // height, so the car stays well inside the view at any speed.
    float lead_seconds = 0.55f;
    float max_lead_share = 0.6f;
    // Seconds the lead takes to follow a change of speed or direction: a slide or a spin
    // swings the view round gently rather than jerking it.
    float lead_smooth_time = 0.4f;
    // Half the view's height in metres at rest and from zoom_speed on: the shortest car
    // (4 m) stays at least a twelfth of the view's height long.
    float rest_half_height = 20;
    float fast_half_height = 24;
    float zoom_speed = 30;         // m/s
    float zoom_smooth_time = 0.8f; // seconds the zoom takes to follow a change of speed

    void late_update() override;

private:
    engine::vec3 velocity_;
    engine::vec3 lead_;
    engine::vec3 lead_velocity_;
    float zoom_velocity_ = 0;
};

} // namespace content
