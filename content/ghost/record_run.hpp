#pragma once

#include "content/ghost/ghost_path.hpp"
#include "content/ghost/replay_world.hpp"
#include "engine/log.hpp"
#include "game/level_play/level_enums.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace content {

// What the leaderboard says of the record a download should be: its level, its kind, and the
// value it is ranked by (the drift total, or the frames of a timed level).
struct record_claim {
    std::string level;
    velmaro::LevelType type = velmaro::LevelType::SimpleDrift;
    std::int64_t value = 0;
};

// A downloaded record, checked: its path to race, or why it is refused.
struct record_check {
    std::optional<ghost_path> path;
    std::string refusal;
};

// A record is raced only when its file decodes, is the level's and the leaderboard's run,
// was driven by a player, can be driven by this build (simulation identity, track, car) and,
// driven again headless, scores what it claims.
record_check check_record_run(std::span<const std::uint8_t> bytes, const record_claim& claim,
                              engine::log& log, game_setup setup);

} // namespace content
