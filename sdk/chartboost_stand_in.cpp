/*
 * Takes both ad kinds through the same steps, with one slot per location: cache() starts a load,
 * tick() marks it loaded if fill is on, and a show empties the slot and passes the ad to the
 * shared screen. Once the ad is gone, its callback may cache the same location again, so with auto
 * cache and fill on, one first request keeps a location supplied.
 */
#include "sdk/chartboost_stand_in.hpp"

namespace sdk {

namespace {

constexpr const char* network_name = "chartboost";

void tick_slots(std::map<std::string, ad_slot>& slots, bool fill) {
    for (auto& [location, slot] : slots) {
        // The tick comes first so that the delay also runs out with fill off, leaving the slot
        // empty for a new request.
        if (slot.tick() && fill) {
            slot.set_loaded();
        }
    }
}

} // namespace

void chartboost_stand_in::cache(std::map<std::string, ad_slot>& slots, const std::string& location,
                                const char* kind) {
    screen_->log(std::string("chartboost ") + kind + " cache requested for " + location);
    slots[location].request(settings_->chartboost.load_frames);
}

bool chartboost_stand_in::has(const std::map<std::string, ad_slot>& slots,
                              const std::string& location) {
    // Uses find() so that asking about an unknown location adds no slot.
    auto it = slots.find(location);
    return it != slots.end() && it->second.loaded();
}

void chartboost_stand_in::cache_interstitial(const std::string& location) {
    cache(interstitials_, location, "interstitial");
}

bool chartboost_stand_in::has_interstitial(const std::string& location) {
    return has(interstitials_, location);
}

void chartboost_stand_in::show_interstitial(const std::string& location) {
    if (!has(interstitials_, location)) {
        screen_->log("chartboost has no interstitial cached for " + location);
        return;
    }
    interstitials_[location].clear();
    // location is captured by value, as the callback runs in a later tick, when the caller's
    // string may be gone.
    screen_->present(network_name, "interstitial", settings_->interstitial_frames,
                     [this, location](bool) {
                         if (settings_->chartboost_auto_cache) {
                             cache(interstitials_, location, "interstitial");
                         }
                     });
}

void chartboost_stand_in::cache_rewarded_video(const std::string& location) {
    cache(rewarded_, location, "rewarded video");
}

bool chartboost_stand_in::has_rewarded_video(const std::string& location) {
    return has(rewarded_, location);
}

void chartboost_stand_in::show_rewarded_video(const std::string& location) {
    if (!has(rewarded_, location)) {
        screen_->log("chartboost has no rewarded video cached for " + location);
        return;
    }
    rewarded_[location].clear();
    screen_->present(
        network_name, "rewarded", settings_->video_frames,
        [this, location](bool watched_to_end) { completed(location, watched_to_end); });
}

// Caches the next video before the listeners run, whether or not this one earned a reward. With
// the default settings, a video watched to the end calls each listener with the location and 100;
// a skipped one calls none.
void chartboost_stand_in::completed(const std::string& location, bool watched_to_end) {
    if (settings_->chartboost_auto_cache) {
        cache(rewarded_, location, "rewarded video");
    }
    if (!watched_to_end || !settings_->chartboost_rewarded_completes) {
        screen_->log("chartboost rewarded video closed before the end");
        return;
    }
    // A copy, since a listener may subscribe another one during the loop.
    const auto current = listeners_;
    for (const auto& listener : current) {
        listener(location, settings_->chartboost_reward);
    }
}

void chartboost_stand_in::subscribe_rewarded_video_completed(
    velmaro::chartboost_completion_listener listener) {
    listeners_.push_back(std::move(listener));
}

void chartboost_stand_in::tick() {
    tick_slots(interstitials_, settings_->chartboost.fill);
    tick_slots(rewarded_, settings_->chartboost.fill);
}

} // namespace sdk
