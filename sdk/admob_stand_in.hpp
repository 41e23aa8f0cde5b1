#pragma once

#include "game/platform/admob_network.hpp"
#include "sdk/ad_screen.hpp"
#include "sdk/ad_settings.hpp"
#include "sdk/ad_slot.hpp"

#include <map>
#include <string>
#include <vector>

namespace sdk {

// Local AdMob: interstitials and rewarded videos load only when asked; banners load, show
// and raise "onAdLoaded" (or "onAdFailedToLoad" without fill) after the load delay.
class admob_stand_in : public velmaro::admob_network {
public:
    // Keeps pointers to both, so they must outlive this object; a changed setting is seen at the
    // next read.
    admob_stand_in(ad_screen& screen, const ad_settings& settings)
        : screen_(&screen), settings_(&settings) {}

    void initialize(const std::string& app_id) override;
    void load_interstitial(const std::string& unit_id) override;
    bool interstitial_ready() override { return interstitial_.loaded(); }
    void show_interstitial() override;
    void show_banner(const velmaro::banner_request& request) override;
    void remove_banner(const std::string& instance_name) override;
    void show_native_banner(const velmaro::banner_request& request) override;
    void remove_native_banner(const std::string& instance_name) override;
    void subscribe_banner_events(velmaro::admob_event_listener listener) override;
    void load_rewarded_video(const std::string& unit_id) override;
    bool rewarded_video_ready() override { return rewarded_.loaded(); }
    void show_rewarded_video() override;
    void subscribe_rewarded_video_events(velmaro::admob_event_listener listener) override;

    void tick();

    const std::string& app_id() const { return app_id_; }

private:
    // A banner on its way; the request is kept so it can be put on the display when the slot's
    // delay ends.
    struct banner_load {
        velmaro::banner_request request;
        ad_slot slot;
    };
    using banner_map = std::map<std::string, velmaro::banner_request>;

    void request_banner(std::map<std::string, banner_load>& pending, const banner_map& shown,
                        const velmaro::banner_request& request);
    // raise_events is false for native banners, whose loads tell no listener.
    void tick_banners(std::map<std::string, banner_load>& pending, banner_map& shown,
                      const char* kind, bool raise_events);
    static void raise(const std::vector<velmaro::admob_event_listener>& listeners,
                      const std::string& name, const std::string& message);

    ad_screen* screen_;
    const ad_settings* settings_;
    std::string app_id_;
    ad_slot interstitial_;
    ad_slot rewarded_;
    // The unit of the latest load request, sent as the message of rewarded events.
    std::string rewarded_unit_;
    // Keyed by instance name, so a name has at most one load running.
    std::map<std::string, banner_load> pending_banners_;
    std::map<std::string, banner_load> pending_natives_;
    std::vector<velmaro::admob_event_listener> banner_listeners_;
    std::vector<velmaro::admob_event_listener> rewarded_listeners_;
};

} // namespace sdk
