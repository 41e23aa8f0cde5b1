/*
 * Plays out the end of a level once it is won or lost. A win runs through start_completion, which
 * lets LevelComplete_Delay wait before it shows the dialogue, pays and saves; show_failure opens
 * its dialogue at once and pays nothing. Both then drop to slow motion and let time_Scale0 freeze
 * the picture. Routines are started under names that the restart code uses to cancel them, so a
 * renamed routine must be renamed there too.
 */
#include "engine/world_services.hpp"
#include "game/ads/ads_integration.hpp"
#include "game/cameras/camera_manager.hpp"
#include "game/leaderboard/post_level_score.hpp"
#include "game/level_play/car_parts.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/progress/data_utility.hpp"
#include "game/replay/replay_recorder.hpp"

#include <array>
#include <string_view>

namespace velmaro {

namespace {

constexpr float slow_motion_scale = 0.2f;

// Scenes whose drift total is paid as cash.
constexpr std::array<std::string_view, 7> paying_levels{"Level0", "Level1", "Level2", "Level3",
                                                        "Level4", "Level5", "Level6"};

// Compares whole names, so "Level10" would not pass for "Level1".
bool pays_reward(std::string_view scene) {
    for (std::string_view level : paying_levels) {
        if (level == scene) {
            return true;
        }
    }
    return false;
}

} // namespace

void Game_Manager::start_completion() {
    set_status(GameStatus::Halt);
    result_shown_ = true;
    object_status(gamePlayDialogue, false);
    start_routine("LevelComplete_Delay", LevelComplete_Delay());
    switch_Camera_BeforeComplete();
}

// Needs current_car to be set, as it is dereferenced without a test.
void Game_Manager::switch_Camera_BeforeComplete() {
    Camera_Manager& cameras = cameras_of(*current_car);
    // Any camera but the main one (entry 0); 1 when there is only one.
    const int count = static_cast<int>(cameras.player_Cameras.size());
    Camera_Manager::camera_NO = services().platform().random_range(1, count);
    cameras.switch_camera();
}

engine::routine Game_Manager::LevelComplete_Delay() {
    // Ninety single-precision additions of 0.1 stay just below 9: 91 frames of run-out.
    float j = 0.0f;
    while (j < 9.0f) {
        j += 0.1f;
        co_await engine::next_frame{};
    }
    // The order matters: level_completed unlocks the next level before level_reward calls
    // Save_Data, so the save comes after the unlock.
    level_completed();
    level_reward();
    services().set_time_scale(slow_motion_scale);
    // Counts frames, not seconds, so its length in frames does not depend on the slow motion just
    // set.
    start_routine("time_Scale0", time_Scale0());
    popUpAd_complete();
}

void Game_Manager::level_completed() {
    isLoadingADShow = true;
    if (current_Level_Type == LevelType::flagCollection) {
        show_flag_count(flagCollected_text_Completed);
    }
    completeDialogue->set_active(true);
    object_status(map, false);
    // Without a store the unlock is skipped silently here; level_reward logs that case.
    if (Data_Utility* store = Data_Utility::instance.get()) {
        store->Unlock_Nextlevel(services().active_scene_name());
    }
}

void Game_Manager::level_reward() {
    if (pays_reward(services().active_scene_name())) {
        // Paid before the save below, and Total_Cash is read for its label only after the reload.
        change_cash(Totalskid_points);
    }
    if (Data_Utility* store = Data_Utility::instance.get()) {
        store->Save_Data();
        store->Load_Data();
    } else {
        services().log().error("Game_Manager: no progress store; the level's result is not saved");
    }
    if (Current_Skid_Points) {
        Current_Skid_Points->value = std::to_string(Totalskid_points);
    }
    if (Total_Skid_Points) {
        Total_Skid_Points->value = std::to_string(Data_Utility::Total_Cash);
    }
    if (replay_recorder* recorder = replay_recorder::of(world())) {
        recorder->level_completed(Totalskid_points);
    }
    // A completed level's drift total goes to the leaderboard when it is the player's best.
    post_level_score(world(), Totalskid_points);
}

// Nothing is unlocked, paid or saved on this path, and there is no run-out before the dialogue.
void Game_Manager::show_failure() {
    set_status(GameStatus::Halt);
    result_shown_ = true;
    object_status(map, false);
    if (current_Level_Type == LevelType::flagCollection) {
        show_flag_count(flagCollected_text);
    }
    gamePlayDialogue->set_active(false);
    failedDialogue->set_active(true);
    services().set_time_scale(slow_motion_scale);
    start_routine("time_Scale0", time_Scale0());
    popUpAd_failed();
}

// Five flags read "5/ 12"; the 12 is fixed text and does not follow flags_needed. A missing label
// is skipped.
void Game_Manager::show_flag_count(const text_ref& text) {
    if (text) {
        text->value = std::to_string(flagCollected) + "/ 12";
    }
}

engine::routine Game_Manager::time_Scale0() {
    // The picture freezes behind the dialogue 40 frames later.
    float i = 0.0f;
    // Steps of 0.5 are exact in binary floating point, so 20 / 0.5 gives 40 passes with no extra
    // frame, unlike the 0.1 steps of LevelComplete_Delay.
    while (i < 20.0f) {
        i += 0.5f;
        co_await engine::next_frame{};
    }
    services().set_time_scale(0.0f);
}

engine::routine Game_Manager::time_Scale1() {
    // Time runs again 40 frames later, whatever happened to the scale meanwhile.
    float i = 0.0f;
    while (i < 20.0f) {
        i += 0.5f;
        co_await engine::next_frame{};
    }
    services().set_time_scale(1.0f);
}

void Game_Manager::popUpAd_complete() {
    AdsIntegration::ShowAdmobNative();
    AdsIntegration::ShowAdmobBannerTopLeft();
    AdsIntegration::AdmobCBVantra();
}

void Game_Manager::popUpAd_failed() {
    AdsIntegration::ShowAdmobNative();
    AdsIntegration::ShowAdmobBannerTopLeft();
    AdsIntegration::VantraAdmobCB();
}

// A result that is already decided stands, so finishing the race after a failure does not turn it
// into a win.
void Game_Manager::RaceComplete() {
    if (!result_decided()) {
        set_status(GameStatus::Game_Complete);
    }
}

} // namespace velmaro
