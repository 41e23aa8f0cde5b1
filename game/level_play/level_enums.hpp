#pragma once

#include <cstdint>
#include <string_view>

namespace velmaro {

// The level's state; the values are fixed because level data stores them as numbers.
enum class GameStatus : std::int32_t {
    Game_Play = 0,
    Game_Pause = 1,
    Game_Failed = 2,
    Game_Complete = 3,
    Game_Revive = 4,
    Halt = 5,
};

// The level's objective.
enum class LevelType : std::int32_t {
    SimpleDrift = 0,
    Opponent_AndDrift = 1,
    flagCollection = 2,
};

// Flags (of the level's 12) a flag level needs.
inline constexpr std::int32_t flags_needed = 8;

// The enumerator's own name ("Game_Play"...), as the event stream reports it.
std::string_view to_string(GameStatus status);

} // namespace velmaro
