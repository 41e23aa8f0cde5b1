/*
 * Shows Vantra ads after a readiness check on the same placement, where std::nullopt stands for
 * the default one.
 */
#include "game/ads/vantra_ads.hpp"

namespace velmaro {

void vantra_ads::initialize(const std::string& game_id) {
    network_->initialize(game_id, test_mode);
}

bool vantra_ads::show_interstitial() {
    if (!network_->is_ready(std::nullopt)) {
        return false;
    }
    network_->show(std::nullopt, {});
    return true;
}

bool vantra_ads::show_rewarded(vantra_result_listener listener) {
    if (!network_->is_ready(std::string(rewarded_placement))) {
        return false;
    }
    // The listener is handed over only here, so a false return is never followed by a result.
    network_->show(std::string(rewarded_placement), std::move(listener));
    return true;
}

} // namespace velmaro
