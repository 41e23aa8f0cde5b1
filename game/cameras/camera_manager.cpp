/*
 * Switches the view by enabling one camera of the list and disabling the others. A delayed lookup
 * puts the scene's main camera in entry 0, and camera_NO carries the next index between switches.
 */
#include "game/cameras/camera_manager.hpp"

#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace velmaro {

namespace {

// The scene's main camera is looked up once the level has had time to place it.
constexpr float main_camera_delay = 0.3f;

} // namespace

std::int32_t Camera_Manager::camera_NO = 1;

void Camera_Manager::start() {
    camera_NO = 1;
    invoke("Get_MainCamera", main_camera_delay, [this] { Get_MainCamera(); });
}

void Camera_Manager::Get_MainCamera() {
    engine::game_object* main = world().find_with_tag("MainCamera");
    if (main == nullptr) {
        return;
    }
    engine::camera* cam = main->get<engine::camera>();
    if (cam == nullptr) {
        return;
    }
    if (player_Cameras.empty()) {
        player_Cameras.emplace_back(cam);
    } else {
        // Overwriting, not inserting, keeps the other cameras at their indices.
        player_Cameras.front() = cam;
    }
}

// With three cameras and camera_NO at 1, successive calls enable entries 1, 2 and, as 3 is out of
// range, 0. The check precedes the use because the shared index may exceed this list.
void Camera_Manager::switch_camera() {
    if (camera_NO < 0 || static_cast<std::size_t>(camera_NO) >= player_Cameras.size()) {
        camera_NO = 0;
    }
    const engine::camera* chosen = player_Cameras.empty()
                                       ? nullptr
                                       : player_Cameras[static_cast<std::size_t>(camera_NO)].get();
    for (const auto& cam : player_Cameras) {
        if (cam) {
            cam->set_enabled(cam.get() == chosen);
        }
    }
    camera_NO += 1;
}

} // namespace velmaro
