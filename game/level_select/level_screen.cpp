/*
 * Shows one level card at a time, with Data_Utility::_Current_Level as the only cursor, so the
 * choice is shared with other code that uses that static. The arrow handlers move the cursor and
 * redraw through get_unlocked_levels, which sets picture and lock marker and ends in
 * level_Switch_Btns for the arrows and the objective line. Opening is timed: the objective lines
 * are filled first, then the first card is drawn. Load_level hands an unlocked level to the
 * loading panel.
 */
#include "game/level_select/level_screen.hpp"

#include "engine/world_services.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/level_select/loading_panel.hpp"
#include "game/level_select/unlock_table.hpp"
#include "game/progress/data_utility.hpp"
#include "game/sound/play_sound.hpp"

#include <algorithm>
#include <cstddef>

namespace velmaro {

namespace {

// Must stay below draw_card_delay, because the first draw reads the Objective lines this step
// fills.
constexpr float set_objectives_delay = 0.1f;
constexpr float draw_card_delay = 0.11f;
constexpr float notice_seconds = 1.0f;
// Playing this level shows the more-levels notice while it loads.
constexpr int notice_level = 6;
// Levels after these have an empty objective line.
constexpr int objective_lines = 10;
constexpr const char* objective_caption = "Objective ";

// Gives null for a negative index or one past the end, so each caller picks its own fallback.
template <class T> const T* entry(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)]
                                                            : nullptr;
}

} // namespace

void Level_Screen::start() {
    invoke("get_unlocked_levels", draw_card_delay, [this] { get_unlocked_levels(); });
    invoke("Set_Objectives", set_objectives_delay, [this] { Set_Objectives(); });
}

void Level_Screen::update() {
    if (services().input().back_key_down()) {
        Back_To_Store();
    }
}

void Level_Screen::Set_Objectives() {
    const int count = level_count();
    // Replaces any lines set in the scene. With 12 levels, entries 0 to 9 become "Objective 1" to
    // "Objective 10" and entries 10 and 11 stay empty.
    Objective.assign(static_cast<std::size_t>(count), "");
    for (int n = 0; n < std::min(count, objective_lines); ++n) {
        Objective[static_cast<std::size_t>(n)] = objective_caption + std::to_string(n + 1);
    }
}

void Level_Screen::get_unlocked_levels() {
    const int c = Data_Utility::_Current_Level;
    if (const std::string* sprite = entry(levels_Sprites, c)) {
        level_Image->set_sprite(*sprite);
    } else {
        services().log().error("Level_Screen: levels_Sprites has no picture for level " +
                               std::to_string(c));
    }
    // A level outside the table yields an empty optional, which never equals 1, so it shows as
    // locked.
    locked_Image->set_active(unlock_entry(c) != level_unlocked);
    level_Switch_Btns();
}

void Level_Screen::level_Switch_Btns() {
    const int c = Data_Utility::_Current_Level;
    if (c == 0) {
        // Shown on the first level even when it is also the last.
        Previous_Btn->set_active(false);
        Next_Btn->set_active(true);
    } else {
        Previous_Btn->set_active(true);
        // With 10 levels the arrow disappears at level 9, where 9 + 1 equals the count.
        Next_Btn->set_active(c + 1 != level_count());
    }
    if (level_Objective_Text) {
        const std::string* line = entry(Objective, c);
        level_Objective_Text->value = line ? *line : "";
    }
}

void Level_Screen::Next_Level() {
    // The bound is checked here too, since the arrow is visible on a lone first level; at the end
    // a press only makes the sound.
    if (Data_Utility::_Current_Level < level_count() - 1) {
        ++Data_Utility::_Current_Level;
        get_unlocked_levels();
    }
    play_button_sound();
}

void Level_Screen::Previous_Level() {
    if (Data_Utility::_Current_Level > 0) {
        --Data_Utility::_Current_Level;
        get_unlocked_levels();
    }
    play_button_sound();
}

void Level_Screen::Load_level() {
    const int c = Data_Utility::_Current_Level;
    if (unlock_entry(c) != level_unlocked) {
        return;
    }
    if (c == notice_level) {
        if (more_levels_text) {
            more_levels_text->set_active(true);
        }
        invoke("hide_text", notice_seconds, [this] { hide_text(); });
    }
    start_loading_level(loadingPanel, c);
    // Menu_Manager::start opens on the garage while this flag is set, so it is cleared once a
    // level starts.
    if (Game_Manager::isLoadingADShow) {
        Game_Manager::isLoadingADShow = false;
    }
    play_button_sound();
}

void Level_Screen::hide_text() {
    if (more_levels_text) {
        more_levels_text->set_active(false);
    }
}

void Level_Screen::Back_To_Store() {
    store_Panel->set_active(true);
    object().set_active(false);
    play_button_sound();
}

} // namespace velmaro
