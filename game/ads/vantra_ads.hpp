#pragma once

#include "game/platform/vantra_network.hpp"

#include <string>

namespace velmaro {

// The facade's side of the Vantra network: interstitials on the default placement, rewarded
// video on "rewardedVideo".
class vantra_ads {
public:
    static constexpr const char* rewarded_placement = "rewardedVideo";
    static constexpr bool test_mode = false;

    explicit vantra_ads(vantra_network& network) : network_(&network) {}

    void initialize(const std::string& game_id);
    // Shows the default placement with no result listener; false when it was not ready.
    bool show_interstitial();
    // Shows the rewarded placement; the listener gets the result later. False when not ready.
    bool show_rewarded(vantra_result_listener listener);

private:
    vantra_network* network_;
};

} // namespace velmaro
