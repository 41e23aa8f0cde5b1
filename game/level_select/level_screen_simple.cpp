/*
 * Draws a grid of level buttons from the unlock table and starts the level whose button is
 * pressed. start schedules a single draw, which sets lock markers and outlines. Load_Level then
 * ends in one of three ways: nothing for a locked or unknown level, the notice from
 * Last_LevelNumber on, or the loading panel. Game_Manager::isLoadingADShow decides whether an
 * interstitial follows the start of a level.
 */
#include "game/level_select/level_screen_simple.hpp"

#include "engine/ui.hpp"
#include "engine/world_services.hpp"
#include "game/ads/ads_integration.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/level_select/loading_panel.hpp"
#include "game/level_select/unlock_table.hpp"
#include "game/progress/data_utility.hpp"
#include "game/sound/play_sound.hpp"

#include <cstddef>

namespace velmaro {

namespace {

constexpr float draw_grid_delay = 0.11f;
constexpr float interstitial_delay = 0.5f;
constexpr int level_locked = 0;
// The notice's frame count: 0.2 added in single precision reaches 5 only at its 26th addition.
constexpr float notice_step = 0.2f;
constexpr float notice_bound = 5.0f;

// Throws with the list's name and the index when the scene lists fewer objects than the unlock
// table has levels, instead of reading past the end.
engine::game_object& required(const std::vector<engine::handle<engine::game_object>>& list, int i,
                              const char* field) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) {
        throw engine::missing_reference_error(std::string("Level_ScreenSimple: ") + field +
                                              " has no entry " + std::to_string(i));
    }
    return list[static_cast<std::size_t>(i)].require();
}

} // namespace

void Level_ScreenSimple::start() {
    invoke("get_unlocked_levels", draw_grid_delay, [this] { get_unlocked_levels(); });
    AdsIntegration::RemoveAdmobNative();
    AdsIntegration::ShowAdmobBannerTopLeft();
}

void Level_ScreenSimple::update() {
    if (services().input().back_key_down()) {
        Back_To_Store();
    }
}

void Level_ScreenSimple::set_outline(int level, bool on) {
    engine::game_object& button = required(Levels_Images, level, "Levels_Images");
    auto* highlight = button.get<engine::outline>();
    if (highlight == nullptr) {
        throw engine::missing_reference_error("Level_ScreenSimple: level button \"" +
                                              button.name() + "\" carries no outline");
    }
    highlight->set_enabled(on);
}

void Level_ScreenSimple::get_unlocked_levels() {
    for (int i = 0; i < level_count(); ++i) {
        // With levels 0 to 2 unlocked, 3 locked and level 1 current, the passes for 0, 1 and 2
        // each outline button 1, and the pass for 3 clears button 3.
        const bool unlocked = unlock_entry(i) == level_unlocked;
        // An unlocked level outlines the current level's button, not its own.
        set_outline(unlocked ? Data_Utility::_Current_Level : i, unlocked);
        required(locked_Images, i, "locked_Images").set_active(!unlocked);
    }
}

void Level_ScreenSimple::Load_Level(int level_No) {
    const auto entry = unlock_entry(level_No);
    // The empty optional stands for a number outside the table and must be tested before it is
    // dereferenced.
    if (!entry || *entry == level_locked) {
        return;
    }
    // With the default of 5, levels 0 to 4 go on to load, while level 5 stops here even when it is
    // unlocked.
    if (level_No >= Last_LevelNumber) {
        if (morelevels_text) {
            morelevels_text->set_active(true);
        }
        start_routine("hide_morelevels_text", hide_morelevels_text());
        return;
    }
    start_loading_level(loadingPanel, level_No);
    if (Game_Manager::isLoadingADShow) {
        // Cleared before the ad is scheduled, so a second press finds the flag down and schedules
        // no further interstitial.
        Game_Manager::isLoadingADShow = false;
        invoke("show_admob_int", interstitial_delay, [this] { show_admob_int(); });
    }
}

engine::routine Level_ScreenSimple::hide_morelevels_text() {
    // Counts frames, not seconds: 26 passes of one frame each last about 0.43 seconds at 60 frames
    // per second and longer at a lower rate.
    float counter = 0.0f;
    do {
        counter += notice_step;
        co_await engine::next_frame{};
    } while (counter < notice_bound);
    if (morelevels_text) {
        morelevels_text->set_active(false);
    }
}

void Level_ScreenSimple::show_admob_int() {
    AdsIntegration::ShowAdmobBannerTopLeft();
    AdsIntegration::ShowInterCBADMOB();
}

void Level_ScreenSimple::Back_To_Store() {
    store_Panel->set_active(true);
    object().set_active(false);
    play_button_sound();
    AdsIntegration::RemoveAdmobNative();
    AdsIntegration::ShowAdmobBannerTopLeft();
    AdsIntegration::AdmobCBVantra();
}

} // namespace velmaro
