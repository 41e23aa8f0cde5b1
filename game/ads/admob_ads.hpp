#pragma once

#include "game/platform/admob_network.hpp"

#include <string>

namespace velmaro {

// The facade's side of AdMob: the fixed banner sizes, margins and instance names.
class admob_ads {
public:
    static constexpr ad_size banner_size{320, 50};
    static constexpr ad_size native_size{280, 220};
    static constexpr int vertical_margin = 0;
    static constexpr const char* banner_instance = "defaultBanner";
    static constexpr const char* native_instance = "defaultNativeBanner";

    explicit admob_ads(admob_network& network) : network_(&network) {}

    void initialize(const std::string& app_id);
    void load_interstitial(const std::string& unit_id);
    // Shows a ready interstitial and at once requests the next one; false when none was ready.
    bool show_interstitial_and_reload(const std::string& unit_id);

    void show_banner(const std::string& unit_id, ad_position position);
    void remove_banner();
    void show_native(const std::string& unit_id);
    void remove_native();
    void subscribe_banner_events(admob_event_listener listener);

    void load_rewarded(const std::string& unit_id);
    void subscribe_rewarded_events(admob_event_listener listener);
    // False when no rewarded video was ready.
    bool show_rewarded();

private:
    admob_network* network_;
};

} // namespace velmaro
