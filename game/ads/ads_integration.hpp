#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "engine/log.hpp"
#include "game/ads/ad_networks.hpp"
#include "game/ads/admob_ads.hpp"
#include "game/ads/chartboost_ads.hpp"
#include "game/ads/vantra_ads.hpp"

#include <string>

namespace velmaro {

// The one place that talks to the ad networks. Screens call the static placements; with no
// facade object alive they do nothing. A result that arrives with no facade alive still pays
// (a watched video is owed), only its log line, which goes through the facade's world, is
// lost. The object is made once per run by create_ads_facade and kept across scene loads,
// so the networks are initialised, and the Chartboost listener subscribed, only once.
class AdsIntegration : public engine::component {
public:
    // Every network must be set and must outlive the facade.
    explicit AdsIntegration(ad_networks networks);

    std::string Admob_App_Id;
    std::string Vantra_Ads_Id;
    static std::string Admob_Banner_Id;
    static std::string Admob_Interstitial_Id;
    static std::string Admob_Rewarded_Id;
    static std::string Admob_Native_Id;
    static bool AdLoaded;

    // Interstitial placements.
    static void ShowInterCBADMOB();
    static void VantraAdmobCB();
    static void AdmobCBVantra();
    static void ShowAdmobInterstitial();
    static void ShowChartBoostInterstitial();
    static void ShowVantraInterstitial();
    static void LoadingAds();
    static void PausePanelAds();
    static void CompletePanelAds();
    static void FailPanelAds();

    // Banners and the native ad.
    static void ShowAdmobBannerTopLeft();
    static void ShowAdmobBannerTopCenter();
    static void ShowAdmobBannerTopRight();
    static void ShowAdmobannerMiddleLeft();
    static void ShowAdmobBannerMiddleCenter();
    static void ShowAdmobBannerMiddleRight();
    static void ShowAdmobBannerBottomLeft();
    static void ShowAdmobBannerBottomCenter();
    static void ShowAdmobBannerBottomRight();
    static void RemoveBanners();
    static void ShowAdmobNative();
    static void RemoveAdmobNative();
    static void GamePlayBanner();
    static void OnBannerEvent(const std::string& eventName, const std::string& msg);

    // Rewarded video.
    static void ShowRewardedVideoAdmobVantraChartBoost();
    static void ShowVantraRewardedAd();
    static void ShowChartBoostRewarded();
    static void LoadRewardBasedVideo();
    static void ShowAdmobRewardedVideo();
    static void HandleShowResult(vantra_show_result result);
    static void ChartBoostRewardedComplete(const std::string& location, int reward);
    static void OnrewardedVideoEvent(const std::string& eventName, const std::string& msg);
    static void GiveRewardAll();

    // The live facade, if any.
    static AdsIntegration* live() { return live_.get(); }

    void awake() override;
    void start() override;
    void on_application_quit() override;

private:
    bool admob_step();
    bool chartboost_step();
    bool vantra_step();
    void panel_ads();
    static void show_banner_at(ad_position position);
    static void log_line(const std::string& text,
                         engine::log_level level = engine::log_level::message);

    friend class game_statics;
    static engine::handle<AdsIntegration> live_;

    admob_ads admob_;
    chartboost_ads chartboost_;
    vantra_ads vantra_;
};

} // namespace velmaro
