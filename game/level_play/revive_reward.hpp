#pragma once

#include "engine/handle.hpp"
#include "game/ads/reward_target.hpp"

namespace velmaro {

class Game_Manager;

// Pays a rewarded video asked for on the respawn dialogue with the revive, instead of the
// garage's cash. The level makes it the facade's reward target when the player asks for the
// video; a video that ends after the dialogue has closed pays nothing.
class revive_reward : public reward_target {
public:
    explicit revive_reward(engine::handle<Game_Manager> level) : level_(std::move(level)) {}

    void Grant_Rewarded() override;

private:
    engine::handle<Game_Manager> level_;
};

} // namespace velmaro
