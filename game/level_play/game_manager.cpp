/*
 * Drives the level's status from frame to frame: update handles the back key first, then acts on a
 * failed or completed status, including one set elsewhere since the last frame. The back key
 * closes the revive dialogue or switches between play and pause, changing the status, the time
 * scale and the dialogues together. The pause flag and the drift count are static, so they belong
 * to no single manager and outlive each one.
 */
#include "game/level_play/game_manager.hpp"

#include "engine/world_services.hpp"
#include "game/ads/ads_integration.hpp"
#include "game/sound/play_sound.hpp"

namespace velmaro {

engine::handle<Game_Manager> Game_Manager::instance;
bool Game_Manager::isPause = false;
bool Game_Manager::isLoadingADShow = false;
std::int32_t Game_Manager::skid_points = 0;

// Setting the current status again does nothing, so a change is emitted once. The new status is
// stored before the event and the respawn clean-up, so both already see it.
void Game_Manager::set_status(GameStatus status) {
    if (status == current_Status) {
        return;
    }
    current_Status = status;
    services().events().emit("state", {{"status", to_string(status)}});
    if (status == GameStatus::Game_Complete || status == GameStatus::Game_Failed) {
        close_respawn_for_result();
    }
}

void Game_Manager::update() {
    handle_back_key();
    switch (current_Status) {
    case GameStatus::Game_Failed:
        show_failure();
        break;
    case GameStatus::Game_Complete:
        start_completion();
        break;
    default:
        break;
    }
}

// result_shown_ keeps this true even if the status later moves off the two result states.
bool Game_Manager::result_decided() const {
    return result_shown_ || current_Status == GameStatus::Game_Complete ||
           current_Status == GameStatus::Game_Failed;
}

bool Game_Manager::awaiting_result_dialogue() const {
    return result_decided() && !completeDialogue->active_self() && !failedDialogue->active_self();
}

void Game_Manager::handle_back_key() {
    // Under the loading screen the level is being left: the key has nothing to pause.
    if (!services().input().back_key_down() ||
        (loading_panel && loading_panel->active_in_hierarchy())) {
        return;
    }
    // Between the result and its dialogue the key is swallowed, so a pause cannot replace the
    // result's status before the dialogue appears.
    if (awaiting_result_dialogue()) {
        return;
    }
    if (current_Status == GameStatus::Game_Revive) {
        close_respawn_dialogue();
        play_button_sound();
        return;
    }
    if (current_Status != GameStatus::Game_Play && current_Status != GameStatus::Game_Pause) {
        return;
    }
    // The flag, not the status, picks the branch, so code that pauses or resumes by other means
    // must keep the two in step.
    isPause = !isPause;
    if (isPause) {
        // A resume shortly before would otherwise set time running behind the dialogue.
        stop_routine("time_Scale1");
        set_status(GameStatus::Game_Pause);
        services().set_time_scale(0.0f);
        show_pause_dialogue(true);
        popUpAd_pause();
        // Set again after the ad call, so time stands still whatever that call did to the scale.
        services().set_time_scale(0.0f);
    } else {
        set_status(GameStatus::Game_Play);
        services().set_time_scale(1.0f);
        show_pause_dialogue(false);
        show_driving_ads();
    }
    play_button_sound();
}

void Game_Manager::show_driving_ads() {
    AdsIntegration::RemoveAdmobNative();
    AdsIntegration::ShowAdmobBannerTopLeft();
}

// Both result dialogues are closed either way, so this must not run once a result is on screen.
void Game_Manager::show_pause_dialogue(bool paused) {
    pauseDialogue->set_active(paused);
    gamePlayDialogue->set_active(!paused);
    completeDialogue->set_active(false);
    failedDialogue->set_active(false);
    object_status(map, !paused);
}

} // namespace velmaro
