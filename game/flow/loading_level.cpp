#include "game/flow/loading_level.hpp"

#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "game/flow/loading_bar.hpp"
#include "game/level_play/game_manager.hpp"

namespace velmaro {

bool Loading_Level::isInterstitial = true;

namespace {

constexpr float later_panel_speed = 0.05f;
constexpr float interstitial_hook_delay_seconds = 0.2f;

} // namespace

void Loading_Level::on_enable() {
    // The first step runs at the configured speed; the faster speed applies from the next one.
    start_routine(fill_routine_name, _Update());
    show_interstitial();
}

engine::routine Loading_Level::_Update() {
    float progress = 0.0f;
    while (advance_loading_bar(progress, loading_Speed, loadingSlider)) {
        co_await engine::next_frame{};
    }
    finish_loading();
    stop_routine(fill_routine_name);
}

void Loading_Level::show_interstitial() {
    if (isInterstitial) {
        isInterstitial = false;
        invoke("show_admob_int", interstitial_hook_delay_seconds, [this] { show_admob_int(); });
    } else {
        loading_Speed = later_panel_speed;
    }
}

// The first loading panel of a run leaves room for an interstitial here; none is shown.
void Loading_Level::show_admob_int() {}

void Loading_Level::finish_loading() {
    if (isTempLoading) {
        object().set_active(false);
        return;
    }
    if (!Game_Manager::instance) {
        throw engine::missing_reference_error(
            "Loading_Level: Game_Manager.instance is not set, no LevelSceneName to load");
    }
    world().load_scene(Game_Manager::instance->LevelSceneName);
}

} // namespace velmaro
