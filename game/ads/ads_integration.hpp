#pragma once

#include "engine/component.hpp"

#include <string>

namespace velmaro {

// The one place that talks to the ad networks. Screens call the static placements; with no
// facade object alive they do nothing.
class AdsIntegration : public engine::component {
public:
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
    static void ChartBoostRewardedComplete(const std::string& location, int reward);
    static void OnrewardedVideoEvent(const std::string& eventName, const std::string& msg);
    static void GiveRewardAll();
};

} // namespace velmaro
