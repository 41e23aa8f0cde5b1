/*
 * Builds two forms of the level select: a card that shows one level at a time, and a grid with a
 * tile for each level. Both start from the same hidden panel, add a screen component to it, and
 * hand that component the objects it works with; the buttons call back into it through a handle.
 * The card's texts follow Data_Utility::_Current_Level through live labels, while the grid's are
 * written once per tile. What a level asks is read from its track file during the build. The
 * loading cover hangs on the canvas beside the panel, and the panel is returned still inactive.
 */
#include "content/scenes/store_level_select.hpp"

#include "content/scenes/record_race.hpp"
#include "content/tracks/track.hpp"
#include "content/tracks/track_file.hpp"
#include "content/ui/front_widgets.hpp"
#include "content/ui/level_lock_look.hpp"
#include "content/ui/live_label.hpp"
#include "content/ui/objective_words.hpp"
#include "game/flow/splash.hpp"
#include "game/level_select/level_names.hpp"
#include "game/level_select/level_screen.hpp"
#include "game/level_select/level_screen_simple.hpp"
#include "game/progress/data_utility.hpp"

namespace content {

namespace {

constexpr engine::color lock_cover{0, 0, 0, 0.6f};
// Opaque: the level select is a screen of its own, with nothing of the garage showing through.
constexpr engine::color level_shade{0.02f, 0.03f, 0.05f, 1};
// Behind the track maps' light lines.
constexpr engine::color picture_ground{0.11f, 0.2f, 0.19f, 1};

constexpr float objective_size = 36;
constexpr float words_size = 30;
constexpr float tile_words_size = 24;
constexpr float unlock_size = 34;
constexpr float tile_unlock_size = 24;
constexpr float level_title_size = 52;
constexpr float notice_size = 40;
constexpr float play_caption_size = 64;
constexpr float tile_caption_size = 34;

// Clear of both layouts above it: PLAY on the card ends at 835 + 130 = 965, and the grid's second
// row at 240 + 370 + 320 = 930. A third row would start at 980 and run into the notice.
constexpr engine::rect notice_area{0, 985, engine::layout_width, 60};
constexpr const char* more_levels = "More levels are on their way!";

// The card.
constexpr engine::rect card_area{540, 160, 840, 640};
// This and the three text areas below it are measured from the card's corner, while the arrows and
// PLAY are measured from the panel's. The last text ends at 560 + 70 = 630, inside the card's
// height of 640.
constexpr engine::rect picture_area{30, 30, 780, 400};
constexpr float card_lock_side = 150;
constexpr engine::rect level_title_area{30, 440, 780, 64};
constexpr engine::rect objective_area{30, 505, 780, 50};
constexpr engine::rect words_area{30, 560, 780, 70};
constexpr engine::rect previous_area{360, 395, 130, 180};
constexpr engine::rect next_area{1430, 395, 130, 180};
constexpr engine::rect play_area{710, 835, 500, 130};

// The grid: five a row.
constexpr int grid_columns = 5;
// Five tiles and four gaps take 5 * 330 + 4 * 30 = 1770, so a row runs from 75 to 1845. A change
// to the width, the gap or the column count has to keep that sum inside the layout.
constexpr float tile_width = 330;
constexpr float tile_height = 320;
constexpr float tile_gap = 30;
constexpr float grid_left = 75;
constexpr float grid_top = 240;
constexpr float tile_row_gap = 50;
constexpr float tile_margin = 15;
constexpr float tile_picture_height = 150;
constexpr float tile_lock_side = 80;
constexpr float tile_title_height = 44;

// The grid's current level, the one its outline marks, is the tile the confirm key presses and
// where the keys' focus starts.
class default_follows_outline : public engine::component {
public:
    // Checked again at each late update, so the default moves along when the screen switches
    // another tile's outline on. A tile without an outline, or with a disabled one, gives the
    // default up.
    void late_update() override {
        auto* b = get<engine::button>();
        const auto* ring = get<engine::outline>();
        if (b != nullptr) {
            b->is_default = ring != nullptr && ring->enabled();
        }
    }
};

engine::game_object& build_panel(engine::world& w, engine::game_object& canvas) {
    engine::game_object& panel = ui_panel(w, canvas, "Level Panel", full_screen, level_shade);
    // The garage it is drawn over stays out of reach.
    panel.get<engine::image>()->blocks_pointer = true;
    // Hidden before anything is put on it, and neither builder switches it on again, so it takes a
    // later call to show the level select.
    panel.set_active(false);
    ui_top_bar(w, panel, "Level Bar", "SELECT LEVEL");
    return panel;
}

// What each level asks, from its track file, by level number.
std::vector<std::string> level_objectives(int levels) {
    // One entry is pushed per level, in order, so the index into the result is the zero-based
    // level number; both callers look entries up that way.
    std::vector<std::string> out;
    for (int level = 0; level < levels; ++level) {
        const track_data t = read_track_file(track_file_path(track_scene_name(level)));
        out.push_back(objective_words(t.level, t.flags.size()));
    }
    return out;
}

// The lock marker over a picture: a dark cover with the lock in its middle and, under it, what
// unlocks the level.
engine::game_object& lock_marker(engine::world& w, engine::game_object& parent,
                                 const std::string& name, engine::rect area, float side,
                                 float caption_size, engine::text*& caption) {
    engine::game_object& lock = ui_panel(w, parent, name, area, lock_cover);
    // Centres the icon and its caption as one block, with the caption line counted as 1.3 times
    // its font size. On the card that is (400 - 150 - 44.2) / 2 = 102.9 from the top, on a tile
    // (150 - 80 - 31.2) / 2 = 19.4.
    const float top = (area.height - side - caption_size * 1.3f) / 2;
    ui_panel(w, lock, name + " Icon", {(area.width - side) / 2, top, side, side}, palette::text,
             "lock");
    // Handed back empty through the reference parameter, because the callers fill it differently:
    // the card through a live label, the grid with a fixed text. As a child of the marker it shows
    // and hides with the lock.
    caption = &ui_label(w, lock, name + " Caption",
                        {0, top + side, area.width, caption_size * 1.3f}, "", caption_size);
    caption->bold = true;
    return lock;
}

engine::game_object& more_levels_notice(engine::world& w, engine::game_object& panel) {
    auto& notice = ui_label(w, panel, "More Levels Notice", notice_area, more_levels, notice_size,
                            engine::text_align::center, palette::accent);
    notice.bold = true;
    // Starts hidden; the screen component is given this object so that it can show the notice.
    notice.object().set_active(false);
    return notice.object();
}

// The loading panel over the level select; its bar loads the scene the screen names. It sits
// beside the level select panel, not in it: the back key hides that panel, and a bar hidden
// with it would start again by itself, and load the level, the next time the player opens the
// level select. Once chosen, a level loads.
engine::game_object& loading_panel(engine::world& w, engine::game_object& canvas) {
    engine::slider* bar = nullptr;
    // Sets bar through its reference parameter, so this call has to come before the Splash is
    // given its slider.
    engine::game_object& cover = ui_loading_cover(w, canvas, "Level Loading", "LOADING TRACK", bar);
    cover.set_active(false);
    auto& splash = cover.add<velmaro::Splash>();
    splash.loadingSlider = bar;
    splash.isGameLevel = true;
    return cover;
}

} // namespace

engine::game_object& build_level_card(engine::world& w, engine::game_object& canvas,
                                      engine::game_object& garage_panel, int levels,
                                      game_setup setup) {
    engine::game_object& panel = build_panel(w, canvas);
    auto& screen = panel.add<velmaro::Level_Screen>();
    // The button callbacks run long after this function has returned, so they copy this handle
    // instead of capturing a local by reference.
    const engine::handle<velmaro::Level_Screen> ls(&screen);
    screen.store_Panel = &garage_panel;
    give_keys(w,
              ui_button(
                  w, panel, "Level Back", top_bar_back, "BACK", "Back_To_Store",
                  [ls] { ls->Back_To_Store(); }, "", palette::button_alt),
              button_keys::back);

    engine::game_object& card = ui_panel(w, panel, "Level Card", card_area);
    engine::game_object& picture = ui_panel(w, card, "Level Picture", picture_area, picture_ground,
                                            velmaro::level_picture_sprite(0));
    screen.level_Image = picture.get<engine::image>();
    // Pushed in level order, so a sprite's index is its level number. The picture itself starts
    // out with level 0's sprite.
    for (int level = 0; level < levels; ++level) {
        screen.levels_Sprites.push_back(velmaro::level_picture_sprite(level));
    }
    engine::text* unlock = nullptr;
    // The marker is a sibling of the picture, not its child, and covers it exactly because both
    // use picture_area under the card.
    screen.locked_Image =
        &lock_marker(w, card, "Level Lock", picture_area, card_lock_side, unlock_size, unlock);
    screen.locked_Image->set_active(false);
    auto& unlock_line = unlock->object().add<live_label>();
    // One card serves all the levels, so the caption is worked out from the current level whenever
    // the label asks, not fixed at build time.
    unlock_line.source = [] { return unlock_caption(velmaro::Data_Utility::_Current_Level); };
    unlock_line.label = unlock;
    auto& title = ui_label(w, card, "Level Title", level_title_area, "", level_title_size);
    title.bold = true;
    auto& number = title.object().add<live_label>();
    number.source = [] {
        // Levels count from 0 in the code and from 1 for the player: level 0 reads "LEVEL 1".
        return "LEVEL " + std::to_string(velmaro::Data_Utility::_Current_Level + 1);
    };
    number.label = &title;
    screen.level_Objective_Text =
        &ui_label(w, card, "Level Objective", objective_area, "", objective_size,
                  engine::text_align::center, palette::muted);
    auto& words = ui_label(w, card, "Level Goal", words_area, "", words_size,
                           engine::text_align::center, palette::accent);
    auto& goal = words.object().add<live_label>();
    // The label keeps its own copy of the texts, so the track files are not read again as the
    // player browses. A current level below 0 or past the last entry gives an empty line instead
    // of an index outside the vector; the test for negatives comes before the cast to an unsigned
    // type.
    goal.source = [objectives = level_objectives(levels)] {
        const int c = velmaro::Data_Utility::_Current_Level;
        return c >= 0 && c < static_cast<int>(objectives.size())
                   ? objectives[static_cast<std::size_t>(c)]
                   : std::string();
    };
    goal.label = &words;

    screen.Previous_Btn = &ui_arrow_button(w, panel, "Previous Level", previous_area, "arrow_left",
                                           "Previous_Level", [ls] { ls->Previous_Level(); })
                               .object();
    screen.Next_Btn =
        &ui_arrow_button(w, panel, "Next Level", next_area, "arrow_right", "Next_Level", [ls] {
             ls->Next_Level();
         }).object();
    auto& play = ui_button(
        w, panel, "Play Level", play_area, "PLAY", "Load_level", [ls] { ls->Load_level(); }, "",
        palette::good);
    give_keys(w, play, button_keys::confirm);
    caption_of(play).font_size = play_caption_size;
    // No level number is set on this look, unlike on the grid's tiles, which each carry their own.
    auto& play_look = play.object().add<lock_look>();
    play_look.face = play.get<engine::image>();
    play_look.open_face = palette::good;
    play_look.captions = {&caption_of(play)};

    build_record_race(w, panel, screen, setup, shipped_level_types());

    screen.more_levels_text = &more_levels_notice(w, panel);
    // Made after the panel on the same canvas, so that it lies over it.
    screen.loadingPanel = &loading_panel(w, canvas);
    return panel;
}

engine::game_object& build_level_grid(engine::world& w, engine::game_object& canvas,
                                      engine::game_object& garage_panel, int levels) {
    engine::game_object& panel = build_panel(w, canvas);
    auto& screen = panel.add<velmaro::Level_ScreenSimple>();
    const engine::handle<velmaro::Level_ScreenSimple> ls(&screen);
    screen.store_Panel = &garage_panel;
    // Every level of the grid has its scene: none shows the more-levels notice.
    screen.Last_LevelNumber = levels;
    give_keys(w,
              ui_button(
                  w, panel, "Level Back", top_bar_back, "BACK", "Back_To_Store",
                  [ls] { ls->Back_To_Store(); }, "", palette::button_alt),
              button_keys::back);

    // Read once ahead of the loop, since each call goes through the track files of all the levels.
    const std::vector<std::string> objectives = level_objectives(levels);
    for (int level = 0; level < levels; ++level) {
        // Fills the rows from left to right. Level 7 gets column 2 and row 1, which puts its tile
        // at x = 75 + 360 * 2 = 795 and y = 240 + 370 = 610.
        const int column = level % grid_columns;
        const int row = level / grid_columns;
        const engine::rect area{grid_left + (tile_width + tile_gap) * static_cast<float>(column),
                                grid_top + (tile_height + tile_row_gap) * static_cast<float>(row),
                                tile_width, tile_height};
        const std::string n = std::to_string(level);
        // The level is captured by value, so each tile keeps its own number after the loop has
        // moved on.
        auto& tile = ui_button(
            w, panel, "Level " + n, area, "", "Load_Level", [ls, level] { ls->Load_Level(level); },
            n);
        // Measured from the tile's corner. The lock marker below reuses this area, so it darkens
        // the picture alone and leaves the title and the goal readable.
        const engine::rect picture{tile_margin, tile_margin, tile_width - 2 * tile_margin,
                                   tile_picture_height};
        ui_panel(w, tile.object(), "Level " + n + " Picture", picture, picture_ground,
                 velmaro::level_picture_sprite(level));
        const float below = tile_margin + tile_picture_height;
        auto& title = ui_label(w, tile.object(), "Level " + n + " Caption",
                               {0, below, tile_width, tile_title_height},
                               "LEVEL " + std::to_string(level + 1), tile_caption_size);
        title.bold = true;
        // The goal gets what is left of the tile: the title ends at 15 + 150 + 44 = 209, which
        // leaves 320 - 209 - 15 = 96 for the words. A taller picture or title takes its room from
        // here.
        const float words_top = below + tile_title_height;
        auto& words = ui_label(w, tile.object(), "Level " + n + " Goal",
                               {tile_margin, words_top, tile_width - 2 * tile_margin,
                                tile_height - words_top - tile_margin},
                               objectives[static_cast<std::size_t>(level)], tile_words_size,
                               engine::text_align::center, palette::text);
        auto& look = tile.object().add<lock_look>();
        look.level = level;
        look.face = tile.get<engine::image>();
        look.open_face = palette::button;
        look.captions = {&title, &words};
        // The screen switches the current level's outline on once it has drawn the grid.
        tile.object().add<engine::outline>().set_enabled(false);
        // Reads the button and the outline from its own object, so it belongs on the tile itself
        // and not on one of its children.
        tile.object().add<default_follows_outline>();
        // This list and locked_Images grow by one entry per pass, so the same index in both means
        // the same level.
        screen.Levels_Images.emplace_back(&tile.object());
        engine::text* unlock = nullptr;
        screen.locked_Images.emplace_back(&lock_marker(w, tile.object(), "Level " + n + " Lock",
                                                       picture, tile_lock_side, tile_unlock_size,
                                                       unlock));
        // Written once, as a tile stands for the same level for as long as it exists.
        unlock->value = unlock_caption(level);
    }
    screen.morelevels_text = &more_levels_notice(w, panel);
    screen.loadingPanel = &loading_panel(w, canvas);
    return panel;
}

} // namespace content
