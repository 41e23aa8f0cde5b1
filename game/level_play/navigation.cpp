/*
 * Handles pause, resume, leaving the level and the two kinds of restart. Pause, resume, menu, next
 * and both restarts do nothing while a decided result still waits for its dialogue. Pause stops
 * time by setting the time scale to 0, and the others set it back to 1 and start time_Scale1
 * before they go on.
 */
#include "engine/world.hpp"
#include "game/cameras/camera_manager.hpp"
#include "game/level_play/car_parts.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/sound/play_sound.hpp"

namespace velmaro {

namespace {

constexpr float menu_loading_delay = 3.0f;
// The next level's scene waits one second longer than the menu.
constexpr float next_loading_delay = 4.0f;

} // namespace

void Game_Manager::onPauseClick() {
    if (awaiting_result_dialogue()) {
        return;
    }
    set_status(GameStatus::Game_Pause);
    isPause = !isPause;
    if (isPause) {
        // A resume shortly before would otherwise set time running behind the dialogue.
        stop_routine("time_Scale1");
        show_pause_dialogue(true);
        popUpAd_pause();
        world().set_time_scale(0.0f);
    }
    play_button_sound();
}

void Game_Manager::onResumeClick() {
    if (awaiting_result_dialogue()) {
        return;
    }
    set_status(GameStatus::Game_Play);
    world().set_time_scale(1.0f);
    start_routine("time_Scale1", time_Scale1());
    isPause = false;
    show_pause_dialogue(false);
    play_button_sound();
    show_driving_ads();
}

void Game_Manager::onMenuClick() {
    if (awaiting_result_dialogue()) {
        return;
    }
    // The menu can be chosen from the pause, where the time scale is 0, so it is restored before
    // the scene is left.
    world().set_time_scale(1.0f);
    start_routine("time_Scale1", time_Scale1());
    object_status(loading_panel, true);
    invoke("start_loading", menu_loading_delay, [this] { start_loading(); });
    play_button_sound();
}

void Game_Manager::onNextClick() {
    if (awaiting_result_dialogue()) {
        return;
    }
    world().set_time_scale(1.0f);
    start_routine("time_Scale1", time_Scale1());
    Camera_Manager::camera_NO = 1;
    object_status(loading_panel, true);
    invoke("start_loading", next_loading_delay, [this] { start_loading(); });
    play_button_sound();
}

// Loads whatever LevelSceneName holds when the delay ends, so menu and next differ only in their
// wait and in camera_NO, not in their destination.
void Game_Manager::start_loading() {
    pauseDialogue->set_active(false);
    gamePlayDialogue->set_active(false);
    completeDialogue->set_active(false);
    failedDialogue->set_active(false);
    world().load_scene(LevelSceneName);
}

void Game_Manager::onRestartClick() {
    if (awaiting_result_dialogue()) {
        return;
    }
    world().set_time_scale(1.0f);
    stop_routine("time_Scale0");
    start_routine("time_Scale1", time_Scale1());
    reset_all();
    Camera_Manager::camera_NO = 0;
    // A restart before enable_car has run finds no car whose cameras could be switched.
    if (current_car) {
        switch_Camera();
    }
    play_button_sound();
    show_driving_ads();
}

void Game_Manager::onRestartLevel() {
    if (awaiting_result_dialogue()) {
        return;
    }
    world().set_time_scale(1.0f);
    start_routine("time_Scale1", time_Scale1());
    // Loads the whole scene again, so the player has to tap to continue once more; onRestartClick
    // instead keeps the scene and resets it through reset_all.
    world().load_scene(world().active_scene_index());
    play_button_sound();
    show_driving_ads();
}

void Game_Manager::switch_Camera() {
    cameras_of(*current_car).switch_camera();
}

} // namespace velmaro
