/*
 * Creates the object that carries the ad facade, or hands back the one already living in the same
 * world.
 */
#include "game/ads/ads_facade_object.hpp"

#include "engine/world.hpp"
#include "game/ads/ad_unit_ids.hpp"

namespace velmaro {

AdsIntegration& create_ads_facade(engine::world& world, const ad_networks& networks) {
    // A live facade of another world does not count; the new one then replaces it in live().
    if (AdsIntegration* existing = AdsIntegration::live();
        existing != nullptr && &existing->world() == &world) {
        return *existing;
    }
    engine::game_object& holder = world.create(ads_facade_object_name);
    holder.keep_across_scene_loads();
    // Inactive while the ids are set: creation initialises the networks with them.
    holder.set_active(false);
    auto& facade = holder.add<AdsIntegration>(networks);
    facade.Admob_App_Id = admob_app_id;
    facade.Vantra_Ads_Id = vantra_game_id;
    // Activation runs awake, which reads both ids.
    holder.set_active(true);
    return facade;
}

} // namespace velmaro
