/*
 * Declares a network whose ads are told apart by location, with separate slot maps for
 * interstitials and rewarded videos, so one location can hold an ad of each kind. The owner calls
 * tick() once a frame to move the loads on; shows and their results go through the shared
 * ad_screen.
 */
#pragma once

#include "game/platform/chartboost_network.hpp"
#include "sdk/ad_screen.hpp"
#include "sdk/ad_settings.hpp"
#include "sdk/ad_slot.hpp"

#include <map>
#include <string>
#include <vector>

namespace sdk {

// Local Chartboost: ads cached per location after the load delay; a rewarded video watched
// to the end raises the completion event with the configured amount.
class chartboost_stand_in : public velmaro::chartboost_network {
public:
    // Both are kept as pointers and must outlive this object.
    chartboost_stand_in(ad_screen& screen, const ad_settings& settings)
        : screen_(&screen), settings_(&settings) {}

    void cache_interstitial(const std::string& location) override;
    bool has_interstitial(const std::string& location) override;
    void show_interstitial(const std::string& location) override;
    void cache_rewarded_video(const std::string& location) override;
    bool has_rewarded_video(const std::string& location) override;
    void show_rewarded_video(const std::string& location) override;
    void
    subscribe_rewarded_video_completed(velmaro::chartboost_completion_listener listener) override;

    void tick();

private:
    void cache(std::map<std::string, ad_slot>& slots, const std::string& location,
               const char* kind);
    static bool has(const std::map<std::string, ad_slot>& slots, const std::string& location);
    // Runs once a rewarded video is gone, watched or skipped.
    void completed(const std::string& location, bool watched_to_end);

    ad_screen* screen_;
    const ad_settings* settings_;
    // Slots stay in the map after a show, emptied for the next load.
    std::map<std::string, ad_slot> interstitials_;
    std::map<std::string, ad_slot> rewarded_;
    std::vector<velmaro::chartboost_completion_listener> listeners_;
};

} // namespace sdk
