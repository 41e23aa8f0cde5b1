#pragma once

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"

#include <vector>

namespace velmaro {

inline constexpr int default_last_level_number = 5;

// The level grid select: one button per level with its lock marker; the current level's
// button is outlined. Levels from Last_LevelNumber on show the more-levels notice instead of
// loading. Sits on the level select panel.
class Level_ScreenSimple : public engine::component {
public:
    std::vector<engine::handle<engine::game_object>> locked_Images;
    // The level buttons; each carries an engine::outline.
    std::vector<engine::handle<engine::game_object>> Levels_Images;
    engine::handle<engine::game_object> store_Panel;
    engine::handle<engine::game_object> loadingPanel;
    engine::handle<engine::game_object> morelevels_text; // may be missing
    int Last_LevelNumber = default_last_level_number;

    void Load_Level(int level_No);
    void Back_To_Store();

    // The opening steps, at the panel's first activation after the scene loads.
    void start() override;
    void update() override;

private:
    void get_unlocked_levels();
    void show_admob_int();
    engine::routine hide_morelevels_text();
    void set_outline(int level, bool on);
};

} // namespace velmaro
