/*
 * Grants the revive only while the level still exists and its status is still Game_Revive.
 */
#include "game/level_play/revive_reward.hpp"

#include "game/level_play/game_manager.hpp"

namespace velmaro {

void revive_reward::Grant_Rewarded() {
    Game_Manager* level = level_.get();
    if (level != nullptr && level->current_Status == GameStatus::Game_Revive) {
        level->grant_revive_reward();
    }
}

} // namespace velmaro
