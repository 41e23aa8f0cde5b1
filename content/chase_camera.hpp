#pragma once

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"

namespace content {

// The level's main camera: glides after the player's car, a little ahead of where it goes.
class chase_camera : public engine::component {
public:
    float smooth_time = 0.12f;
    // Seconds of the car's velocity the view leads by.
    float lead_seconds = 0.35f;

    void late_update() override;

private:
    engine::vec3 velocity_;
};

} // namespace content
