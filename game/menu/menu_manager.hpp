#pragma once

#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/log.hpp"
#include "engine/ui.hpp"
#include "game/menu/menu_addresses.hpp"

#include <string>

namespace velmaro {

// The front screen of the "Store" scene: the menu panel, the settings dialogue (sound, music,
// graphics quality, the best run's ghost, online scores) and the quit dialogue of the back key.
// Opens on the garage after a completed level.
class Menu_Manager : public engine::component {
public:
    static engine::handle<Menu_Manager> instance;

    engine::handle<engine::game_object> menu;
    engine::handle<engine::game_object> quitDialogue;
    engine::handle<engine::game_object> settingDialogue;
    engine::handle<engine::game_object> loading_panel;
    engine::handle<engine::game_object> Store_Panel;
    engine::handle<engine::game_object> soundOn;
    engine::handle<engine::game_object> soundOff;
    engine::handle<engine::game_object> musicOn;
    engine::handle<engine::game_object> musicOff;
    engine::handle<engine::game_object> ghostOn;
    engine::handle<engine::game_object> ghostOff;
    engine::handle<engine::game_object> onlineOn;
    engine::handle<engine::game_object> onlineOff;
    engine::handle<engine::dropdown> quality_dropdown;
    engine::handle<engine::camera> mainCamera; // the garage camera, may be missing
    engine::handle<engine::camera> menuCamera; // may be missing
    // Preference keys override these when the scene opens (see read_menu_addresses).
    menu_addresses addresses;
    // The buttons that open them, hidden while their address leads nowhere on this platform.
    engine::handle<engine::game_object> more_games_button;
    engine::handle<engine::game_object> share_button;
    engine::handle<engine::game_object> second_share_button;

    void play();
    void more();
    void share();
    void fbShare();
    void setting();
    void backToMenu();
    void sound(bool status);
    void music(bool status);
    // Kept in the preferences (the save file has no room for it).
    void ghost(bool status);
    // ONLINE SCORES, kept in the preferences too; off by default.
    void online(bool status);
    void quality_Setting();
    void noButton();
    void yesButton();
    // Called by no operation of the menu; public so the scene can bind them.
    void disable_menu();
    void disable_quit();

    void start() override;
    void update() override;

private:
    static void Object_Status(const engine::handle<engine::game_object>& go, bool status,
                              engine::log& log);
    void show_garage_camera(bool garage);
    void open_address(const std::string& address);
    void back_key();
    // The native ad a dialogue placed leaves with it, so it never lies over the menu's buttons.
    static void remove_dialogue_ad();

    bool isEscape = false;
    int current_quality_value = 0;
};

} // namespace velmaro
