/*
 * Turns a car's lap end into a winner and, for the player's car, into the result check that fits
 * the level type. winNumber carries the winner between the two callbacks: 0 is undecided, 1 the
 * player, 2 an opponent. An opponent's lap end runs no check, so the result waits for the
 * player's.
 */
#include "engine/world_services.hpp"
#include "game/laps/lap_system.hpp"
#include "game/level_play/car_parts.hpp"
#include "game/level_play/game_manager.hpp"

namespace velmaro {

// What a car's lap end means for the level: the lap trackers report it, the level decides.

std::int32_t Game_Manager::checkpoints_per_lap() const {
    return total_Positions;
}

bool Game_Manager::counts_flags() const {
    return current_Level_Type == LevelType::flagCollection;
}

std::int32_t Game_Manager::flags_picked() const {
    return flagCollected;
}

std::int32_t Game_Manager::pick_flag() {
    flagCollected += 1;
    return flagCollected;
}

void Game_Manager::player_lap_ended(std::int32_t lap) {
    lap_clock_.lap_ended(services().time());
    const std::int32_t player = Lap_System::player_Position;
    const std::int32_t opponent = Lap_System::opponent_Position;
    if (current_Level_Type == LevelType::flagCollection) {
        // Flag levels are checked at each player lap end, without regard to total_Laps; equal
        // positions do not count as a win.
        const bool isComplete = player > opponent && winNumber == 0;
        if (isComplete) {
            winNumber = 1;
        }
        Check_Flag_Level(isComplete);
    }
    if (current_Level_Type == LevelType::Opponent_AndDrift && lap >= total_Laps) {
        if (opponent >= player || winNumber != 0) {
            Check_Target_Skid_Points_Lap();
        } else {
            // Set before the check, which ticks the position for winNumber 1 when the drift points
            // fall short.
            winNumber = 1;
            Check_Target_Skid_Points();
        }
    }
    if (current_Level_Type == LevelType::SimpleDrift && lap >= total_Laps) {
        Check_Target_Skid_Points();
    }
}

void Game_Manager::opponent_lap_ended(engine::game_object& car, std::int32_t lap) {
    const std::int32_t player = Lap_System::player_Position;
    const std::int32_t opponent = Lap_System::opponent_Position;
    if (current_Level_Type == LevelType::flagCollection && opponent > player && winNumber == 0) {
        winNumber = 2;
    }
    if (current_Level_Type == LevelType::Opponent_AndDrift && opponent > player &&
        lap >= total_Laps) {
        winNumber = 2;
        controller_of(car).toggle_engine();
    }
    // Equality, because toggle_engine flips the state: with total_Laps 2, lap 2 toggles and a lap
    // 3 leaves the engine alone.
    if (current_Level_Type == LevelType::SimpleDrift && lap == total_Laps) {
        controller_of(car).toggle_engine();
    }
}

} // namespace velmaro
