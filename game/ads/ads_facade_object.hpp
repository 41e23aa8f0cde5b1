#pragma once

#include "engine/world_fwd.hpp"
#include "game/ads/ad_networks.hpp"
#include "game/ads/ads_integration.hpp"

namespace velmaro {

inline constexpr const char* ads_facade_object_name = "AdsIntegration";

// Makes the run's one facade object, kept across scene loads, with the deployment ids; a
// facade that already lives is returned as it is, so the networks are initialised and the
// Chartboost completion listener subscribed once per run (one watched video pays once). The
// networks must outlive the world's objects. Called by the boot step of the run.
AdsIntegration& create_ads_facade(engine::world& world, const ad_networks& networks);

} // namespace velmaro
