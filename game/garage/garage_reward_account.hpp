#pragma once

#include "engine/world_fwd.hpp"
#include "game/ads/reward_target.hpp"

namespace velmaro {

// Where the ad facade delivers rewarded cash. It lives on an object kept across scene loads,
// made when the first garage starts, so a video whose end is reported after the garage's
// screen was unloaded is still paid (Store_Manager::Grant_Rewarded refreshes the screen only
// while one lives). Before any garage has started there is none, and nothing is paid.
class garage_reward_account : public reward_target {
public:
    void Grant_Rewarded() override;
};

// Makes the run's account on first use and points the facade's reward target at it.
void register_garage_reward_account(engine::world& world);

} // namespace velmaro
