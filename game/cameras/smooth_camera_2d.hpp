#pragma once

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"

namespace velmaro {

// The garage's follow camera: glides so that a chosen viewport point lies on the target.
class SmoothCamera2D : public engine::component {
public:
    float dampTime = 0.15f;
    engine::handle<engine::game_object> target;
    // Viewport point brought onto the target: x, y from 0 to 1 ((0, 0) bottom left), z the
    // distance in front of the camera.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.5f;

    void start() override;
    void late_update() override;

private:
    engine::vec3 velocity;
};

} // namespace velmaro
