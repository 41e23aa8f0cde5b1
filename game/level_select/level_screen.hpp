#pragma once

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

#include <string>
#include <vector>

namespace velmaro {

// The level card select: one level at a time, the progress store's current level, with its
// picture, lock marker, objective line and arrows. Sits on the level select panel.
class Level_Screen : public engine::component {
public:
    engine::handle<engine::image> level_Image;
    // Sprite names of the card pictures, by level number (see level_picture_sprite).
    std::vector<std::string> levels_Sprites;
    engine::handle<engine::game_object> locked_Image;
    engine::handle<engine::text> level_Objective_Text; // may be missing
    std::vector<std::string> Objective;
    engine::handle<engine::game_object> loadingPanel;
    engine::handle<engine::game_object> more_levels_text; // may be missing
    engine::handle<engine::game_object> Previous_Btn;
    engine::handle<engine::game_object> Next_Btn;
    engine::handle<engine::game_object> store_Panel;

    void Load_level();
    void Next_Level();
    void Previous_Level();
    void Back_To_Store();

    // The opening steps, at the panel's first activation after the scene loads.
    void start() override;
    void update() override;

private:
    void Set_Objectives();
    void get_unlocked_levels();
    void level_Switch_Btns();
    void hide_text();
};

} // namespace velmaro
