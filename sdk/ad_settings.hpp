#pragma once

#include "engine/log.hpp"
#include "engine/preferences.hpp"
#include "game/platform/vantra_network.hpp"

namespace sdk {

// Frames at 60 per second.
inline constexpr int default_load_frames = 30;
inline constexpr int default_interstitial_frames = 120;
inline constexpr int default_video_frames = 300;
inline constexpr int default_chartboost_reward = 100;

// How one stand-in network behaves when asked to load an ad.
struct network_settings {
    bool fill = true;                      // false: loads never become ready
    int load_frames = default_load_frames; // frames from a request until it is ready
};

// The behaviour of the local ad network stand-ins. The defaults show every ad and finish
// every video.
struct ad_settings {
    network_settings admob;
    network_settings chartboost;
    network_settings vantra;
    int interstitial_frames = default_interstitial_frames; // how long an interstitial shows
    int video_frames = default_video_frames;               // how long a rewarded video runs
    velmaro::vantra_show_result vantra_result = velmaro::vantra_show_result::finished;
    bool admob_rewarded_completes = true;
    bool chartboost_rewarded_completes = true;
    int chartboost_reward = default_chartboost_reward;
    // Chartboost caches the next ad of a location by itself after showing one.
    bool chartboost_auto_cache = true;
};

// Reads the settings from preference keys ("sdk.admob.fill", "sdk.admob.load_frames", the
// same for "chartboost" and "vantra", "sdk.ads.interstitial_frames", "sdk.ads.video_frames",
// "sdk.vantra.result" = Finished|Skipped|Failed, "sdk.admob.rewarded_completes",
// "sdk.chartboost.rewarded_completes", "sdk.chartboost.reward", "sdk.chartboost.auto_cache");
// missing keys keep the defaults, wrong values are logged as errors naming the key.
ad_settings read_ad_settings(const engine::preferences& prefs, engine::log& log);

} // namespace sdk
