#pragma once

#include <functional>
#include <string>

namespace velmaro {

// Raised when a rewarded video was watched to the end: (location, reward amount).
using chartboost_completion_listener = std::function<void(const std::string& location, int reward)>;

// What the game uses of the Chartboost SDK.
class chartboost_network {
public:
    virtual ~chartboost_network() = default;

    virtual void cache_interstitial(const std::string& location) = 0;
    virtual bool has_interstitial(const std::string& location) = 0;
    virtual void show_interstitial(const std::string& location) = 0;

    virtual void cache_rewarded_video(const std::string& location) = 0;
    virtual bool has_rewarded_video(const std::string& location) = 0;
    virtual void show_rewarded_video(const std::string& location) = 0;
    // Every call adds one more listener.
    virtual void subscribe_rewarded_video_completed(chartboost_completion_listener listener) = 0;
};

} // namespace velmaro
