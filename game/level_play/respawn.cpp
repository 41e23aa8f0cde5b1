#include "game/ads/ads_integration.hpp"
#include "game/level_play/car_parts.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/level_play/revive_reward.hpp"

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
    // Only while driving: before the tap the car is still being placed, and an ended level,
    // a pause or an open dialogue has no car to respawn.
    if (!isRespawn || !driving_started_ || current_Status != GameStatus::Game_Play ||
        awaiting_result_dialogue()) {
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
    stop_respawn_routines();
    if (status) {
        set_status(GameStatus::Game_Revive);
        gamePlayDialogue->set_active(false);
    } else {
        set_status(GameStatus::Game_Failed);
        set_loading_text(loading_text, "");
    }
    respawnDialogue->set_active(status);
}

void Game_Manager::close_respawn_for_result() {
    if (!respawnDialogue->active_self()) {
        return;
    }
    stop_routine("loadingVideo_text");
    set_loading_text(loading_text, "");
    respawnDialogue->set_active(false);
}

void Game_Manager::stop_respawn_routines() {
    stop_routine("skid_CountDelay");
    stop_routine("loadingVideo_text");
}

void Game_Manager::start_respawn_delay() {
    stop_routine("isRespawnDelay");
    start_routine("isRespawnDelay", isRespawnDelay());
}

void Game_Manager::return_to_driving() {
    stop_routine("loadingVideo_text");
    set_loading_text(loading_text, "");
    object_status(respawnDialogue, false);
    object_status(gamePlayDialogue, true);
    set_status(GameStatus::Game_Play);
}

void Game_Manager::Revive_chance() {
    if (awaiting_result_dialogue()) {
        return;
    }
    start_respawn_delay();
    controller_of(*current_car).request_routine("rest_position");
    return_to_driving();
}

void Game_Manager::grant_revive_reward() {
    if (awaiting_result_dialogue()) {
        return;
    }
    // The video's request started the respawn's delay.
    controller_of(*current_car).request_routine("rest_position");
    return_to_driving();
}

void Game_Manager::close_respawn_dialogue() {
    if (current_Status != GameStatus::Game_Revive || awaiting_result_dialogue()) {
        return;
    }
    start_respawn_delay();
    return_to_driving();
}

void Game_Manager::watch_videoTo_Revice() {
    if (awaiting_result_dialogue()) {
        return;
    }
    stop_routine("loadingVideo_text");
    set_loading_text(loading_text, "");
    start_routine("loadingVideo_text", loadingVideo_text());
    start_respawn_delay();
    if (!revive_reward_) {
        revive_reward_ = &object().add<revive_reward>(this);
    }
    reward_target::current = revive_reward_;
    // Last: a network that reports the video at once finds the request's routines running.
    AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost();
}

void Game_Manager::set_loading_text(const text_ref& tex, const std::string& st) {
    if (tex->object().active_in_hierarchy()) {
        tex->value = st;
    }
}

engine::routine Game_Manager::loadingVideo_text() {
    // Captions at steps 1 to 50 (the first in the frame of the choice); the 52nd step ends
    // the request and nothing else.
    float j = 0.0f;
    for (;;) {
        if (j > video_request_steps) {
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
