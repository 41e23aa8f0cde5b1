#include "game/level_play/car_parts.hpp"
#include "game/level_play/game_manager.hpp"

#include <array>
#include <utility>

namespace velmaro {

namespace {

// Respawn modes of reset_chance; any other value offers no respawn.
constexpr std::int32_t watch_video_mode = 0;
constexpr std::int32_t free_respawn_mode = 1;

// The video request's captions, by step of its counter; other steps leave the caption.
constexpr std::array<std::pair<int, const char*>, 14> video_captions{{
    {1, "Loading"},
    {4, "Loading."},
    {7, "Loading.."},
    {10, "Loading..."},
    {13, "Loading"},
    {16, "Loading."},
    {19, "Loading.."},
    {22, "Loading..."},
    {25, "Loading"},
    {28, "Loading."},
    {31, "Loading.."},
    {34, "Loading..."},
    {37, "Video Not Found!"},
    {50, ""},
}};
constexpr float video_request_steps = 50.0f;

} // namespace

void Game_Manager::respawn_vehicle() {
    if (!isRespawn) {
        return;
    }
    set_status(GameStatus::Halt);
    isRespawn = false;
    if (reset_chance == free_respawn_mode) {
        Respawn_dialogue(true);
        respawn_Button->set_active(true);
        watchVideo_Button->set_active(false);
        if (watch_video_text) {
            watch_video_text->value = "Respawn";
        }
    } else if (reset_chance == watch_video_mode) {
        Respawn_dialogue(true);
        respawn_Button->set_active(false);
        watchVideo_Button->set_active(true);
        if (watch_video_text) {
            watch_video_text->value = "Watch Video To Revive";
        }
    } else {
        Respawn_dialogue(false);
    }
}

void Game_Manager::Respawn_dialogue(bool status) {
    stop_all_routines();
    if (status) {
        set_status(GameStatus::Game_Revive);
        gamePlayDialogue->set_active(false);
    } else {
        set_status(GameStatus::Game_Failed);
        stop_all_routines();
        set_loading_text(loading_text, "");
    }
    respawnDialogue->set_active(status);
}

void Game_Manager::Revive_chance() {
    start_routine("isRespawnDelay", isRespawnDelay());
    controller_of(*current_car).request_routine("rest_position");
    object_status(respawnDialogue, false);
    object_status(gamePlayDialogue, true);
    set_status(GameStatus::Game_Play);
}

void Game_Manager::grant_revive_reward() {
    controller_of(*current_car).request_routine("rest_position");
    respawnDialogue->set_active(false);
    gamePlayDialogue->set_active(true);
    set_status(GameStatus::Game_Play);
}

void Game_Manager::watch_videoTo_Revice() {
    stop_all_routines();
    set_loading_text(loading_text, "");
    start_routine("loadingVideo_text", loadingVideo_text());
    start_routine("isRespawnDelay", isRespawnDelay());
}

void Game_Manager::set_loading_text(const text_ref& tex, const std::string& st) {
    if (tex->object().active_in_hierarchy()) {
        tex->value = st;
    }
}

engine::routine Game_Manager::loadingVideo_text() {
    // Captions at steps 1 to 50 (the first in the frame of the choice); the 52nd step ends
    // every routine of the controller.
    float j = 0.0f;
    for (;;) {
        if (j > video_request_steps) {
            stop_all_routines();
            co_return;
        }
        j += 1.0f;
        for (const auto& [step, caption] : video_captions) {
            if (static_cast<float>(step) == j) {
                set_loading_text(loading_text, caption);
            }
        }
        co_await engine::next_frame{};
    }
}

engine::routine Game_Manager::isRespawnDelay() {
    // A respawn is offered again 50 frames later.
    float i = 0.0f;
    while (i < 25.0f) {
        i += 0.5f;
        co_await engine::next_frame{};
    }
    isRespawn = true;
}

} // namespace velmaro
