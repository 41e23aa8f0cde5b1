#pragma once

#include "game/platform/ad_layout.hpp"

#include <map>
#include <string>
#include <vector>

namespace sdk {

// A full-screen ad on screen: which network, what kind ("interstitial" or "rewarded") and
// how many frames it still shows.
struct full_screen_view {
    std::string network;
    std::string kind;
    int frames_left = 0;
};

// What the stand-in networks show right now, for the renderer to draw.
struct ad_display {
    std::map<std::string, velmaro::banner_request> banners;        // by instance name
    std::map<std::string, velmaro::banner_request> native_banners; // by instance name
    std::vector<full_screen_view> full_screen;                     // the last one is on top
};

} // namespace sdk
