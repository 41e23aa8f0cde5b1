/*
 * Keeps one reward target for the whole run and passes its payouts on to the garage's static
 * method.
 */
#include "game/garage/garage_reward_account.hpp"

#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/world.hpp"
#include "game/garage/store_manager.hpp"

namespace velmaro {

namespace {

constexpr const char* account_object_name = "Garage Reward Account";

engine::handle<garage_reward_account> run_account;

} // namespace

void garage_reward_account::Grant_Rewarded() {
    Store_Manager::Grant_Rewarded();
}

void register_garage_reward_account(engine::world& world) {
    if (!run_account) {
        engine::game_object& holder = world.create(account_object_name);
        holder.keep_across_scene_loads();
        run_account = &holder.add<garage_reward_account>();
    }
    // Assigned on each call, not just the first, so a starting garage takes the target back if
    // another was set meanwhile.
    reward_target::current = run_account;
}

} // namespace velmaro
