#pragma once

#include "engine/math.hpp"
#include "game/level_play/level_enums.hpp"
#include "game/replay/replay.hpp"
#include "geometry/vec2.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

std::string_view level_type_name(velmaro::LevelType type);

// A drift level's runs are judged by their total, the others' by their time.
velmaro::replay_objective objective_of(velmaro::LevelType type);

// The settings the level play controller takes from the level scene.
struct level_settings {
    velmaro::LevelType current_Level_Type = velmaro::LevelType::SimpleDrift;
    std::int32_t target_Skid_Points = 0;
    std::int32_t total_Laps = 0;
    std::int32_t total_Positions = 0;
    std::int32_t reset_chance = 0;
};

// A flag along the lap: `at` is the fraction of the lap from the start line (0 to below 1),
// `offset` the distance from the centre line in metres, positive to the left of the driver.
struct flag_placement {
    double at = 0.0;
    double offset = 0.0;
};

// The racing opponent. It starts beside the player, `head_start_m` metres further along, in
// its `livery` when the level gives one (else in its car's own colour). Its `skill`, the share
// of its car's cornering speeds it drives at, is the level's own where it gives one; else it
// grows with the level's number.
struct opponent_setup {
    double head_start_m = 0.0;
    std::optional<engine::color> livery;
    std::optional<double> skill;
};

// How the renderer should dress the track.
struct track_theme {
    std::string name;
    engine::color ground;
    engine::color asphalt;
    engine::color wall;
    engine::color kerb;
    engine::color line;
};

// One track file as read, before any geometry is derived from it.
struct track_data {
    std::string source; // the file it came from, for error messages
    std::string scene;  // "Level0".."Level9"
    double width = 0.0; // driving surface, wall to wall minus the wall margin
    // The centre line's control points in driving order, as a loop: the last point joins the
    // first, which lies on the start/finish line.
    std::vector<geometry::vec2d> centre_line;
    level_settings level;
    std::vector<flag_placement> flags;
    std::optional<opponent_setup> opponent;
    track_theme theme;
};

} // namespace content
