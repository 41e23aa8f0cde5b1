#include "game/flow/splash.hpp"

#include "engine/world.hpp"
#include "game/flow/loading_bar.hpp"

namespace velmaro {

namespace {

constexpr const char* store_scene_name = "Store";

} // namespace

void Splash::on_enable() {
    start_routine(fill_routine_name, _Update());
}

engine::routine Splash::_Update() {
    float progress = 0.0f;
    while (advance_loading_bar(progress, loading_Speed, loadingSlider)) {
        co_await engine::next_frame{};
    }
    load_next_scene();
    stop_routine(fill_routine_name);
}

void Splash::load_next_scene() {
    // level_name is read only now, so the level select may write it after activating the bar.
    world().load_scene(isGameLevel ? level_name : std::string(store_scene_name));
}

} // namespace velmaro
