#pragma once

#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/handle.hpp"

#include <cstdint>
#include <vector>

namespace velmaro {

// The in-level camera switcher on the player's car: cycles the view through the car's cameras.
// Entry 0 is replaced at run time by the scene's main camera (the object tagged "MainCamera").
class Camera_Manager : public engine::component {
public:
    std::vector<engine::handle<engine::camera>> player_Cameras;

    // The camera the next switch enables; shared by every switcher and kept across scenes.
    static std::int32_t camera_NO;

    void switch_camera();

    void start() override;

private:
    void Get_MainCamera();
};

} // namespace velmaro
