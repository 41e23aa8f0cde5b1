/*
 * Turns a level state into literal text, so the returned view stays valid for the whole run.
 */
#include "game/level_play/level_enums.hpp"

namespace velmaro {

std::string_view to_string(GameStatus status) {
    switch (status) {
    case GameStatus::Game_Play:
        return "Game_Play";
    case GameStatus::Game_Pause:
        return "Game_Pause";
    case GameStatus::Game_Failed:
        return "Game_Failed";
    case GameStatus::Game_Complete:
        return "Game_Complete";
    case GameStatus::Game_Revive:
        return "Game_Revive";
    case GameStatus::Halt:
        return "Halt";
    }
    // Reached only by a value outside the enumerators, such as 9.
    return "unknown";
}

} // namespace velmaro
