#pragma once

#include "game/platform/chartboost_network.hpp"

namespace velmaro {

// The facade's side of Chartboost: every call uses the default location.
class chartboost_ads {
public:
    static constexpr const char* location = "Default";

    explicit chartboost_ads(chartboost_network& network) : network_(&network) {}

    void cache_interstitial();
    void cache_rewarded();
    void subscribe_rewarded_completed(chartboost_completion_listener listener);
    // Each shows what is cached and requests nothing; false when nothing was cached.
    bool show_interstitial();
    bool show_rewarded();

private:
    chartboost_network* network_;
};

} // namespace velmaro
