/*
 * Decides whether the level is won or lost and sets the ticks and crosses for position, drift
 * points and flags. Once one check has decided a result, later calls return without touching the
 * status or the marks. The outcome is passed on through set_status; no dialogue is opened here.
 */
#include "game/level_play/game_manager.hpp"

namespace velmaro {

void Game_Manager::Check_Target_Skid_Points() {
    if (result_decided()) {
        return;
    }
    // The respawn dialogue open at the line does not take the lap from a car that drove it.
    const bool driving =
        current_Status == GameStatus::Game_Play || current_Status == GameStatus::Game_Revive;
    if (Totalskid_points >= target_Skid_Points && driving) {
        set_status(GameStatus::Game_Complete);
        return;
    }
    if (current_Level_Type == LevelType::Opponent_AndDrift) {
        drift_points_tick->set_active(false);
        drift_points_cross->set_active(true);
        // The player came first but drifted too little: position ticked, points crossed.
        if (winNumber == 1) {
            position_tick->set_active(true);
            position_cross->set_active(false);
        }
    }
    set_status(GameStatus::Game_Failed);
}

void Game_Manager::Check_Target_Skid_Points_Lap() {
    if (result_decided()) {
        return;
    }
    // Chooses the marks only, since this check always fails the level: 2500 points against a
    // target of 2000 with winNumber 2 tick the points, yet the position is crossed.
    const bool ok = Totalskid_points >= target_Skid_Points && winNumber == 2;
    if (current_Level_Type == LevelType::Opponent_AndDrift) {
        position_tick->set_active(false);
        position_cross->set_active(true);
        drift_points_tick->set_active(ok);
        drift_points_cross->set_active(!ok);
    }
    set_status(GameStatus::Game_Failed);
}

void Game_Manager::Check_Flag_Level(bool isComplete) {
    if (result_decided()) {
        return;
    }
    position_tick->set_active(isComplete);
    position_cross->set_active(!isComplete);
    const bool flags = flagCollected >= flags_needed;
    // Points are judged before flags, but the flag mark still shows the real count: 1500 of 2000
    // points with 9 flags crosses the points and ticks the flags.
    if (Totalskid_points < target_Skid_Points) {
        set_status(GameStatus::Game_Failed);
        flag_tick->set_active(flags);
        flag_cross->set_active(!flags);
        drift_points_tick->set_active(false);
        drift_points_cross->set_active(true);
    } else if (!flags) {
        set_status(GameStatus::Game_Failed);
        flag_tick->set_active(false);
        flag_cross->set_active(true);
        drift_points_tick->set_active(true);
        drift_points_cross->set_active(false);
    } else {
        set_status(isComplete ? GameStatus::Game_Complete : GameStatus::Game_Failed);
    }
}

} // namespace velmaro
