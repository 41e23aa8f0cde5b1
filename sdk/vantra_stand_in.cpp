/*
 * Simulates an ad network with one slot per placement name. Every lookup goes through slot_for,
 * which also requests a load once the network is initialised, so merely asking whether a placement
 * is ready can start one. From there tick marks the slot loaded, and show empties it and hands the
 * video to the screen.
 */
#include "sdk/vantra_stand_in.hpp"

namespace sdk {

namespace {

constexpr const char* network_name = "vantra";
constexpr const char* rewarded_placement = "rewardedVideo";

} // namespace

void vantra_stand_in::initialize(const std::string& game_id, bool test_mode) {
    // Set before the slot_for calls below, which request a load only when it is true.
    initialized_ = true;
    test_mode_ = test_mode;
    screen_->log("vantra initialised with game id " + game_id + (test_mode ? ", test mode" : ""));
    slot_for(default_placement);
    slot_for(rewarded_placement);
}

ad_slot& vantra_stand_in::slot_for(const std::string& placement) {
    ad_slot& slot = placements_[placement];
    if (initialized_) {
        slot.request(settings_->vantra.load_frames);
    }
    return slot;
}

bool vantra_stand_in::is_ready(const std::optional<std::string>& placement) {
    return slot_for(placement.value_or(default_placement)).loaded();
}

void vantra_stand_in::show(const std::optional<std::string>& placement,
                           velmaro::vantra_result_listener listener) {
    const std::string name = placement.value_or(default_placement);
    ad_slot& slot = slot_for(name);
    if (!slot.loaded()) {
        screen_->log("vantra placement " + name + " is not ready");
        if (listener) {
            screen_->post([listener] { listener(velmaro::vantra_show_result::failed); });
        }
        return;
    }
    slot.clear();
    // Any named placement counts as rewarded, even "video"; only a call without a name shows an
    // interstitial.
    const bool rewarded = placement.has_value();
    screen_->present(network_name, rewarded ? "rewarded" : "interstitial",
                     rewarded ? settings_->video_frames : settings_->interstitial_frames,
                     [this, name, listener](bool watched_to_end) {
                         slot_for(name);
                         if (listener) {
                             listener(watched_to_end ? settings_->vantra_result
                                                     : velmaro::vantra_show_result::skipped);
                         }
                     });
}

void vantra_stand_in::tick() {
    for (auto& [name, slot] : placements_) {
        // The slot's tick comes first so that it runs even while fill is off.
        if (slot.tick() && settings_->vantra.fill) {
            slot.set_loaded();
        }
    }
}

} // namespace sdk
