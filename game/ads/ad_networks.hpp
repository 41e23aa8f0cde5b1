#pragma once

#include "game/platform/admob_network.hpp"
#include "game/platform/chartboost_network.hpp"
#include "game/platform/vantra_network.hpp"

namespace velmaro {

// The three networks the ad facade talks to. They must outlive the facade object.
struct ad_networks {
    admob_network* admob = nullptr;
    chartboost_network* chartboost = nullptr;
    vantra_network* vantra = nullptr;
};

} // namespace velmaro
