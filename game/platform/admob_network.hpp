#pragma once

#include "game/platform/ad_layout.hpp"

#include <functional>
#include <string>

namespace velmaro {

// Banner and rewarded-video events: (event name, message). Called on the main thread.
using admob_event_listener =
    std::function<void(const std::string& event_name, const std::string& message)>;

// What the game uses of the AdMob SDK.
class admob_network {
public:
    virtual ~admob_network() = default;

    // Ad properties stay at the SDK's defaults.
    virtual void initialize(const std::string& app_id) = 0;

    // A loaded interstitial becomes visible through interstitial_ready().
    virtual void load_interstitial(const std::string& unit_id) = 0;
    virtual bool interstitial_ready() = 0;
    virtual void show_interstitial() = 0;

    // A banner stays on screen until removed by its instance name.
    virtual void show_banner(const banner_request& request) = 0;
    virtual void remove_banner(const std::string& instance_name) = 0;
    virtual void show_native_banner(const banner_request& request) = 0;
    virtual void remove_native_banner(const std::string& instance_name) = 0;
    // Every call adds one more listener.
    virtual void subscribe_banner_events(admob_event_listener listener) = 0;

    virtual void load_rewarded_video(const std::string& unit_id) = 0;
    virtual bool rewarded_video_ready() = 0;
    virtual void show_rewarded_video() = 0;
    // Every call adds one more listener.
    virtual void subscribe_rewarded_video_events(admob_event_listener listener) = 0;
};

} // namespace velmaro
