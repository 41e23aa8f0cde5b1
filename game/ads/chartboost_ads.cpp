/*
 * Caches and shows Chartboost ads at one fixed location, so the show calls look exactly where the
 * cache calls put their ads. An empty cache gives false, which lets the facade try another
 * network.
 */
#include "game/ads/chartboost_ads.hpp"

namespace velmaro {

void chartboost_ads::cache_interstitial() {
    network_->cache_interstitial(location);
}

void chartboost_ads::cache_rewarded() {
    network_->cache_rewarded_video(location);
}

void chartboost_ads::subscribe_rewarded_completed(chartboost_completion_listener listener) {
    // Completions arrive through this subscription, since show_rewarded takes no listener.
    network_->subscribe_rewarded_video_completed(std::move(listener));
}

bool chartboost_ads::show_interstitial() {
    if (!network_->has_interstitial(location)) {
        return false;
    }
    network_->show_interstitial(location);
    return true;
}

bool chartboost_ads::show_rewarded() {
    if (!network_->has_rewarded_video(location)) {
        return false;
    }
    network_->show_rewarded_video(location);
    return true;
}

} // namespace velmaro
