/*
 * Runs the front menu. At the start it brings panels, switch faces, cameras, link buttons and
 * graphics quality in line with the stored state; after that, update watches the back key while
 * the public methods carry out the menu's operations. Sound, music and quality are written to the
 * progress store and saved at once, whereas the ghost and online choices live in the preferences.
 * The back key works as a toggle through isEscape, which the quit dialogue's "no" answer must
 * clear too. Opening a dialogue asks for a native ad, and remove_dialogue_ad takes it away on
 * closing.
 */
#include "game/menu/menu_manager.hpp"

#include "engine/platform.hpp"
#include "engine/world_services.hpp"
#include "game/ads/ads_integration.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/progress/data_utility.hpp"
#include "game/replay/ghost_setting.hpp"
#include "game/sound/play_sound.hpp"

namespace velmaro {

namespace {

constexpr int switch_on = 1;
constexpr int switch_off = 0;
constexpr float normal_time_scale = 1.0f;
constexpr const char* reference_not_found = "Reference Not Found!";

// Throws when no store is alive, so callers use the reference without a test and the error names
// what the scene lacks.
Data_Utility& store() {
    if (Data_Utility* s = Data_Utility::instance.get()) {
        return *s;
    }
    throw engine::missing_reference_error(
        "Menu_Manager: no progress store (Data_Utility::instance)");
}

// Callers set the changed field before this call, so that the new value is part of what gets
// saved.
void save_and_reload() {
    store().Save_Data();
    store().Load_Data();
}

// Faces of a switch from a stored 1 or 0; any other value leaves them as the scene has them.
void show_faces(int stored, const engine::handle<engine::game_object>& on,
                const engine::handle<engine::game_object>& off) {
    if (stored == switch_on) {
        on->set_active(true);
        off->set_active(false);
    } else if (stored == switch_off) {
        on->set_active(false);
        off->set_active(true);
    }
}

// Both ends of the range count as valid.
bool is_quality_level(int v) {
    return v >= engine::min_quality_level && v <= engine::max_quality_level;
}

} // namespace

engine::handle<Menu_Manager> Menu_Manager::instance;

// For panels that may be missing: an empty handle leaves a log message and the caller carries on
// with its remaining steps.
void Menu_Manager::Object_Status(const engine::handle<engine::game_object>& go, bool status,
                                 engine::log& log) {
    if (engine::game_object* g = go.get()) {
        g->set_active(status);
    } else {
        log.message(reference_not_found);
    }
}

// The two cameras get opposite states, so with both present exactly one is enabled. Each is tested
// on its own because either may be missing.
void Menu_Manager::show_garage_camera(bool garage) {
    if (mainCamera) {
        mainCamera->set_enabled(garage);
    }
    if (menuCamera) {
        menuCamera->set_enabled(!garage);
    }
}

void Menu_Manager::start() {
    instance = this;
    services().set_time_scale(normal_time_scale);
    isEscape = false;
    // The current addresses are passed as the fallback, so a missing key keeps what the scene set.
    // This has to come before the loop below, which decides from the final addresses which buttons
    // to show.
    addresses = read_menu_addresses(services().preferences(), addresses);
    // The pairs hold pointers, so the loop works on the members themselves without copying handles
    // or strings. A button the scene does not have is skipped.
    for (auto [button, address] : {std::pair{&more_games_button, &addresses.more_games},
                                   std::pair{&share_button, &addresses.share},
                                   std::pair{&second_share_button, &addresses.second_share}}) {
        if (*button) {
            (*button)->set_active(engine::platform::can_open_url(*address));
        }
    }
    show_faces(store().music, musicOn, musicOff);
    show_faces(store().sound, soundOn, soundOff);
    show_faces(ghost_shown(services().preferences()) ? switch_on : switch_off, ghostOn, ghostOff);
    // A scene without both faces of this switch skips it, and the setting is then not read here.
    if (onlineOn && onlineOff) {
        show_faces(read_online_settings(services().preferences()).enabled ? switch_on : switch_off,
                   onlineOn, onlineOff);
    }
    if (Game_Manager::isLoadingADShow) {
        // Back from a completed level: straight into the garage. The level select clears
        // the flag.
        menu->set_active(false);
        Store_Panel->set_active(true);
        show_garage_camera(true);
    } else {
        menu->set_active(true);
        show_garage_camera(false);
    }
    settingDialogue->set_active(false);
    quitDialogue->set_active(false);
    // Compared with the level this controller applied (0 here), not with the stored one.
    if (current_quality_value != services().platform().quality_level()) {
        services().platform().set_quality_level(store().quality_value);
        current_quality_value = store().quality_value;
        // Silently: the player has not chosen anything.
        quality_dropdown->set_value_silently(store().quality_value);
    }
    services().platform().set_sleep_timeout(engine::sleep_never);
    AdsIntegration::RemoveAdmobNative();
    AdsIntegration::ShowAdmobBannerTopLeft();
}

void Menu_Manager::update() {
    if (services().input().back_key_down()) {
        back_key();
    }
}

void Menu_Manager::back_key() {
    // Leaves before isEscape changes, so a press during loading neither opens a dialogue nor
    // upsets the toggle for later presses.
    if (loading_panel && loading_panel->active_in_hierarchy()) {
        return;
    }
    // From the plain menu, the first press turns isEscape from false to true and opens the quit
    // dialogue; the second turns it back to false and closes it. The old value picks the branch,
    // so an open quit dialogue is handled before the settings dialogue is looked at.
    const bool was_open = isEscape;
    isEscape = !was_open;
    if (was_open) {
        quitDialogue->set_active(false);
        menu->set_active(true);
        remove_dialogue_ad();
    } else if (settingDialogue && settingDialogue->active_in_hierarchy()) {
        Object_Status(settingDialogue, false, services().log());
        Object_Status(menu, true, services().log());
        // Undoes the toggle made above, since this press closed the settings and opened no quit
        // dialogue. Left at true, the next press would take the closing branch instead of asking
        // whether to quit.
        isEscape = false;
        remove_dialogue_ad();
    } else {
        quitDialogue->set_active(true);
        AdsIntegration::ShowAdmobBannerTopLeft();
        AdsIntegration::AdmobCBVantra();
        AdsIntegration::ShowAdmobNative();
    }
    play_button_sound();
}

// Each panel is switched through Object_Status, so a missing one does not stop the others. While
// the loading panel is up, back_key ignores the key.
void Menu_Manager::play() {
    Object_Status(menu, false, services().log());
    Object_Status(loading_panel, true, services().log());
    Object_Status(Store_Panel, true, services().log());
    show_garage_camera(true);
    play_button_sound();
    AdsIntegration::RemoveAdmobNative();
    AdsIntegration::ShowAdmobBannerTopLeft();
    AdsIntegration::ShowInterCBADMOB();
}

void Menu_Manager::open_address(const std::string& address) {
    if (!address.empty()) {
        services().platform().open_url(address);
    }
}

void Menu_Manager::more() {
    open_address(addresses.more_games);
    play_button_sound();
}

void Menu_Manager::share() {
    open_address(addresses.share);
    play_button_sound();
}

void Menu_Manager::fbShare() {
    open_address(addresses.second_share);
    play_button_sound();
}

// The menu panel is not switched off here; backToMenu and the back key still set it active when
// they close the settings. Both also remove the native ad requested here.
void Menu_Manager::setting() {
    if (settingDialogue) {
        settingDialogue->set_active(true);
    }
    play_button_sound();
    AdsIntegration::ShowAdmobBannerTopLeft();
    AdsIntegration::AdmobCBVantra();
    AdsIntegration::ShowAdmobNative();
}

void Menu_Manager::backToMenu() {
    settingDialogue->set_active(false);
    menu->set_active(true);
    play_button_sound();
    remove_dialogue_ad();
}

void Menu_Manager::remove_dialogue_ad() {
    AdsIntegration::RemoveAdmobNative();
    AdsIntegration::ShowAdmobBannerTopLeft();
}

void Menu_Manager::sound(bool status) {
    store().sound = status ? switch_on : switch_off;
    save_and_reload();
    soundOff->set_active(!status);
    soundOn->set_active(status);
    // Asked only after the store holds the new switch, so a check that reads the store finds the
    // new value. With no sound player alive the choice is still saved and the faces still change.
    if (PlaySound* player = PlaySound::instance.get()) {
        player->soundCheck();
    }
    // Follows the switch just set: silent when sound went off.
    play_button_sound();
}

void Menu_Manager::music(bool status) {
    store().music = status ? switch_on : switch_off;
    save_and_reload();
    if (PlaySound* player = PlaySound::instance.get()) {
        player->BgMusicCheck();
    }
    musicOff->set_active(!status);
    musicOn->set_active(status);
    play_button_sound();
}

void Menu_Manager::ghost(bool status) {
    // No save_and_reload is needed, because this choice goes to the preferences and leaves the
    // progress store untouched.
    set_ghost_shown(services().preferences(), status);
    ghostOff->set_active(!status);
    ghostOn->set_active(status);
    play_button_sound();
}

void Menu_Manager::online(bool status) {
    // With a client present the change goes through it, and this method writes no preference
    // itself.
    if (online_scores* client = find_online_scores(world())) {
        client->set_enabled(status);
    } else {
        // A world without the client (a test's) still keeps the choice.
        engine::preferences& prefs = services().preferences();
        prefs.set_int(online_enabled_key, status ? 1 : 0);
        prefs.flush();
    }
    onlineOff->set_active(!status);
    onlineOn->set_active(status);
    play_button_sound();
}

void Menu_Manager::quality_Setting() {
    // Reads the choice from the dropdown, so the control must already show the new value when this
    // runs. The start sets the dropdown silently so that restoring the stored level does not count
    // as a choice.
    const int v = quality_dropdown->value();
    if (is_quality_level(v)) {
        services().platform().set_quality_level(v);
    }
    current_quality_value = v;
    store().quality_value = v;
    save_and_reload();
    play_button_sound();
}

void Menu_Manager::noButton() {
    // Keeps the toggle in step with the dialogue closed here: the next back key press opens it
    // again instead of closing one that is already gone.
    isEscape = false;
    quitDialogue->set_active(false);
    menu->set_active(true);
    play_button_sound();
    remove_dialogue_ad();
}

void Menu_Manager::yesButton() {
    services().platform().request_quit();
    play_button_sound();
}

void Menu_Manager::disable_menu() {
    menu->set_active(false);
}

void Menu_Manager::disable_quit() {
    quitDialogue->set_active(false);
    remove_dialogue_ad();
}

} // namespace velmaro
