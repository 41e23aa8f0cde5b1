#include "content/scenes/store_menu.hpp"

#include "content/scenes/splash_scene.hpp"
#include "content/tracks/track.hpp"
#include "content/ui/front_widgets.hpp"
#include "content/ui/name_entry.hpp"
#include "content/ui/online_board.hpp"
#include "engine/world.hpp"
#include "game/flow/loading_level.hpp"
#include "game/leaderboard/leaderboard_manager.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "game/progress/data_utility.hpp"

#include <iterator>

namespace content {

namespace {

using menu_ref = engine::handle<velmaro::Menu_Manager>;

constexpr engine::color menu_shade{0, 0, 0, 0.25f};

constexpr float title_size = 120;
constexpr float tagline_size = 36;
constexpr float play_caption_size = 64;
constexpr float dialogue_title_size = 60;
constexpr float row_caption_size = 44;
constexpr float body_size = 36;

// The title clears the banner in the top-left corner; the row of cars shows between the
// tagline and the buttons (see showroom.hpp).
constexpr engine::rect title_area{0, 130, engine::layout_width, 150};
constexpr engine::rect tagline_area{0, 275, engine::layout_width, 50};
constexpr engine::rect buttons_area{460, 610, 1000, 430};
constexpr engine::rect play_area{40, 30, 920, 130};
constexpr float row_height = 100;
constexpr float wide_button = 450;
// The bottom row: the longest caption gets the widest button, so none wraps in a small window.
constexpr float more_games_button = 353;
constexpr float narrow_button = 263;
constexpr float gap = 20;
constexpr float second_row = 180;
constexpr float third_row = 300;
constexpr float left = 40;

// The settings and quit dialogues stand in the middle; the native ad that opens with them keeps
// to the room at the side.
constexpr engine::rect settings_area{(engine::layout_width - 900) / 2, 110, 900, 860};
constexpr float settings_caption_x = 80;
constexpr float settings_control_x = 480;
constexpr float settings_control_width = 340;
// The graphics row goes first, so its list has the room to open downward.
constexpr float quality_row = 130;
constexpr float sound_row = 250;
constexpr float music_row = 370;
constexpr float ghost_row = 490;
constexpr float online_row = 610;
constexpr engine::rect close_settings{300, 740, 300, 100};

constexpr engine::rect quit_area{(engine::layout_width - 700) / 2, 330, 700, 420};
constexpr engine::rect quit_yes{60, 270, 270, 110};
constexpr engine::rect quit_no{370, 270, 270, 110};

engine::text& dialogue_title(engine::world& w, engine::game_object& panel, const std::string& name,
                             float width, const std::string& caption) {
    auto& t = ui_label(w, panel, name, {0, 30, width, 90}, caption, dialogue_title_size);
    t.bold = true;
    t.color = palette::accent;
    return t;
}

// One switch of the settings: the "on" face switches off, the "off" face switches on, and the
// manager shows the face that fits the stored setting.
void build_switch(engine::world& w, engine::game_object& panel, const std::string& name,
                  const std::string& caption, float row, const std::string& operation,
                  const std::function<void(bool)>& set, engine::handle<engine::game_object>& on,
                  engine::handle<engine::game_object>& off) {
    ui_label(w, panel, name + " Caption",
             {settings_caption_x, row, settings_control_x - settings_caption_x, row_height},
             caption, row_caption_size, engine::text_align::left);
    const engine::rect face{settings_control_x, row, settings_control_width, row_height};
    on = &ui_button(
              w, panel, name + " On", face, "ON", operation, [set] { set(false); }, "false",
              palette::good)
              .object();
    off = &ui_button(
               w, panel, name + " Off", face, "OFF", operation, [set] { set(true); }, "true",
               palette::button_alt)
               .object();
}

engine::game_object& build_settings(engine::world& w, engine::game_object& menu_panel,
                                    velmaro::Menu_Manager& m) {
    const menu_ref mm(&m);
    engine::game_object& dialogue = ui_dialogue(w, menu_panel, "Settings Dialogue", settings_area);
    engine::game_object& panel = dialogue_panel(dialogue);
    dialogue_title(w, panel, "Settings Title", settings_area.width, "SETTINGS");
    build_switch(
        w, panel, "Sound", "SOUND", sound_row, "sound", [mm](bool on) { mm->sound(on); }, m.soundOn,
        m.soundOff);
    build_switch(
        w, panel, "Music", "MUSIC", music_row, "music", [mm](bool on) { mm->music(on); }, m.musicOn,
        m.musicOff);
    build_switch(
        w, panel, "Ghost", "GHOST", ghost_row, "ghost", [mm](bool on) { mm->ghost(on); }, m.ghostOn,
        m.ghostOff);
    // Switched on for the first time, it asks the player's name for the boards.
    build_switch(
        w, panel, "Online", "ONLINE SCORES", online_row, "online",
        [mm, &w](bool on) {
            mm->online(on);
            if (name_entry* entry = find_name_entry(w); on && entry != nullptr) {
                entry->open_if_needed();
            }
        },
        m.onlineOn, m.onlineOff);

    ui_label(w, panel, "Quality Caption",
             {settings_caption_x, quality_row, settings_control_x - settings_caption_x, row_height},
             "GRAPHICS", row_caption_size, engine::text_align::left);
    engine::game_object& box = w.create("Quality Dropdown", &panel);
    box.add<engine::ui_rect>(
        engine::rect{settings_control_x, quality_row, settings_control_width, row_height});
    auto& quality = box.add<engine::dropdown>();
    quality.options.assign(std::begin(quality_labels), std::end(quality_labels));
    // The manager writes the stored level here when it applies it; the one case it does not
    // is an engine already at level 0, which this value then shows.
    quality.set_value_silently(0);
    quality.on_value_changed = [mm] { mm->quality_Setting(); };
    m.quality_dropdown = &quality;

    give_keys(w,
              ui_button(
                  w, panel, "Settings Close", close_settings, "CLOSE", "backToMenu",
                  [mm] { mm->backToMenu(); }, "", palette::button_alt),
              button_keys::confirm_and_back);
    return dialogue;
}

engine::game_object& build_quit(engine::world& w, engine::game_object& menu_panel,
                                velmaro::Menu_Manager& m) {
    const menu_ref mm(&m);
    engine::game_object& dialogue = ui_dialogue(w, menu_panel, "Quit Dialogue", quit_area);
    engine::game_object& panel = dialogue_panel(dialogue);
    dialogue_title(w, panel, "Quit Title", quit_area.width, "QUIT THE GAME?");
    ui_label(w, panel, "Quit Text", {0, 150, quit_area.width, 60}, "See you on the track soon.",
             body_size, engine::text_align::center, palette::muted);
    ui_button(
        w, panel, "Quit Yes", quit_yes, "YES", "yesButton", [mm] { mm->yesButton(); }, "",
        palette::bad);
    give_keys(w,
              ui_button(
                  w, panel, "Quit No", quit_no, "NO", "noButton", [mm] { mm->noButton(); }, "",
                  palette::good),
              button_keys::confirm_and_back);
    return dialogue;
}

// With online scores on, the current level's online board; otherwise the game services' own
// leaderboard, through the manager that lives for the whole run (the boot step makes it).
void show_leaderboard(const engine::handle<online_board>& online) {
    const velmaro::online_scores* client = velmaro::find_online_scores(online->world());
    if (client != nullptr && client->enabled()) {
        online->open(velmaro::Data_Utility::_Current_Level);
        return;
    }
    velmaro::LeaderboardManager* board = velmaro::LeaderboardManager::live();
    if (board == nullptr) {
        throw engine::missing_reference_error("no LeaderboardManager lives to show the board");
    }
    board->OnShowLeaderBoard();
}

// The leaderboard button is returned: what it shows is made after the buttons, over them.
engine::button& build_menu_buttons(engine::world& w, engine::game_object& menu_panel,
                                   velmaro::Menu_Manager& m) {
    const menu_ref mm(&m);
    engine::game_object& panel = ui_panel(w, menu_panel, "Menu Buttons", buttons_area);
    auto& play = ui_button(
        w, panel, "Play", play_area, "PLAY", "play", [mm] { mm->play(); }, "", palette::good);
    give_keys(w, play, button_keys::confirm);
    caption_of(play).font_size = play_caption_size;

    engine::button& leaderboard =
        ui_button(w, panel, "Leaderboard", {left, second_row, wide_button, row_height},
                  "LEADERBOARD", "OnShowLeaderBoard", {});
    ui_button(
        w, panel, "Settings", {left + wide_button + gap, second_row, wide_button, row_height},
        "SETTINGS", "setting", [mm] { mm->setting(); }, "", palette::button_alt);
    m.more_games_button =
        &ui_button(
             w, panel, "More Games", {left, third_row, more_games_button, row_height}, "MORE GAMES",
             "more", [mm] { mm->more(); }, "", palette::button_alt)
             .object();
    const float share_x = left + more_games_button + gap;
    m.share_button = &ui_button(
                          w, panel, "Share", {share_x, third_row, narrow_button, row_height},
                          "SHARE", "share", [mm] { mm->share(); }, "", palette::button_alt)
                          .object();
    m.second_share_button =
        &ui_button(
             w, panel, "Post",
             {share_x + narrow_button + gap, third_row, narrow_button, row_height}, "POST",
             "fbShare", [mm] { mm->fbShare(); }, "", palette::button_alt)
             .object();
    // Hidden until the menu has read their addresses: no press may reach one that leads nowhere.
    for (auto* button : {&m.more_games_button, &m.share_button, &m.second_share_button}) {
        (*button)->set_active(false);
    }
    return leaderboard;
}

} // namespace

velmaro::Menu_Manager& build_menu_screens(engine::world& w, engine::game_object& canvas) {
    engine::game_object& panel = ui_panel(w, canvas, "Menu Panel", full_screen, menu_shade);
    panel.get<engine::image>()->blocks_pointer = true;
    auto& m = panel.add<velmaro::Menu_Manager>();
    m.menu = &panel;

    auto& title = ui_label(w, panel, "Menu Title", title_area, game_title, title_size);
    title.bold = true;
    title.color = palette::accent;
    ui_label(w, panel, "Menu Tagline", tagline_area, "PICK A CAR. HOLD THE SLIDE.", tagline_size,
             engine::text_align::center, palette::muted);
    engine::button& leaderboard = build_menu_buttons(w, panel, m);
    const engine::handle<online_board> online(&build_online_board(w, panel, shipped_level_types()));
    leaderboard.on_click = [online] { show_leaderboard(online); };

    engine::game_object& settings = build_settings(w, panel, m);
    settings.set_active(false);
    m.settingDialogue = &settings;
    engine::game_object& quit = build_quit(w, panel, m);
    quit.set_active(false);
    m.quitDialogue = &quit;
    return m;
}

engine::game_object& build_menu_loading(engine::world& w, engine::game_object& canvas) {
    engine::slider* bar = nullptr;
    engine::game_object& cover =
        ui_loading_cover(w, canvas, "Menu Loading", "OPENING THE GARAGE", bar);
    cover.set_active(false);
    auto& loading = cover.add<velmaro::Loading_Level>();
    loading.loadingSlider = bar;
    loading.isTempLoading = true;
    return cover;
}

} // namespace content
