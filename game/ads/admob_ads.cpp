/*
 * Passes the facade's AdMob requests on to the network, adding the fixed sizes, margin and
 * instance names. Interstitials and rewarded videos are shown only after a readiness check, and
 * the returned bool lets the facade fall back to another network. The banner and the native ad are
 * removed under the same instance name they were shown with.
 */
#include "game/ads/admob_ads.hpp"

namespace velmaro {

void admob_ads::initialize(const std::string& app_id) {
    network_->initialize(app_id);
}

void admob_ads::load_interstitial(const std::string& unit_id) {
    network_->load_interstitial(unit_id);
}

bool admob_ads::show_interstitial_and_reload(const std::string& unit_id) {
    if (!network_->interstitial_ready()) {
        return false;
    }
    network_->show_interstitial();
    // Requested after the show, so the ready ad is used first and a later placement has the next
    // one on its way.
    network_->load_interstitial(unit_id);
    return true;
}

void admob_ads::show_banner(const std::string& unit_id, ad_position position) {
    network_->show_banner({unit_id, banner_size, position, vertical_margin, banner_instance});
}

void admob_ads::remove_banner() {
    network_->remove_banner(banner_instance);
}

void admob_ads::show_native(const std::string& unit_id) {
    network_->show_native_banner(
        {unit_id, native_size, ad_position::bottom_left, vertical_margin, native_instance});
}

void admob_ads::remove_native() {
    network_->remove_native_banner(native_instance);
}

void admob_ads::subscribe_banner_events(admob_event_listener listener) {
    network_->subscribe_banner_events(std::move(listener));
}

void admob_ads::load_rewarded(const std::string& unit_id) {
    network_->load_rewarded_video(unit_id);
}

void admob_ads::subscribe_rewarded_events(admob_event_listener listener) {
    network_->subscribe_rewarded_video_events(std::move(listener));
}

bool admob_ads::show_rewarded() {
    if (!network_->rewarded_video_ready()) {
        return false;
    }
    network_->show_rewarded_video();
    return true;
}

} // namespace velmaro
