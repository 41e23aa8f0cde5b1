/*
 * Decides which ad network serves each placement and turns finished rewarded videos into a reward.
 * The static placements reach the facade through live_, which awake sets, and then call
 * per-network steps whose bool result lets a chain move on to the next network. AdLoaded is shared
 * by the loading ad and the complete and fail panels: the first of them to run clears it, and they
 * do nothing until it is true again. Results return through static listeners that end in
 * GiveRewardAll.
 */
#include "game/ads/ads_integration.hpp"

#include "engine/world_services.hpp"
#include "game/ads/ad_unit_ids.hpp"
#include "game/ads/reward_target.hpp"

#include <stdexcept>

namespace velmaro {

namespace {

constexpr const char* first_time_key = "FirstTime";

// Lets the initialiser list reject a null network before a reference to it is formed. `which`
// names the missing field, as in "AdsIntegration: ad_networks.vantra is not set".
template <class T> T& required(T* network, const char* which) {
    if (network == nullptr) {
        throw std::invalid_argument(std::string("AdsIntegration: ad_networks.") + which +
                                    " is not set");
    }
    return *network;
}

} // namespace

// The ids are copied from compile-time constants, so these strings do not depend on the
// initialisation order of other files' statics.
std::string AdsIntegration::Admob_Banner_Id = admob_banner_id;
std::string AdsIntegration::Admob_Interstitial_Id = admob_interstitial_id;
std::string AdsIntegration::Admob_Rewarded_Id = admob_rewarded_id;
std::string AdsIntegration::Admob_Native_Id = admob_native_id;
bool AdsIntegration::AdLoaded = true;
engine::handle<AdsIntegration> AdsIntegration::live_;

AdsIntegration::AdsIntegration(ad_networks networks)
    : admob_(required(networks.admob, "admob")),
      chartboost_(required(networks.chartboost, "chartboost")),
      vantra_(required(networks.vantra, "vantra")) {}

// With live_ set first, the static listeners can already reach the facade when the networks are
// set up. The Chartboost listener is subscribed before a rewarded video is cached, so no
// completion can come ahead of it. Both id members must be filled in before this runs.
void AdsIntegration::awake() {
    live_ = this;
    chartboost_.cache_interstitial();
    chartboost_.subscribe_rewarded_completed(&ChartBoostRewardedComplete);
    chartboost_.cache_rewarded();
    admob_.initialize(Admob_App_Id);
    admob_.load_interstitial(Admob_Interstitial_Id);
    vantra_.initialize(Vantra_Ads_Id);
}

// AdLoaded is static and would otherwise carry a cleared value over from an earlier facade.
void AdsIntegration::start() {
    AdLoaded = true;
}

// Puts FirstTime back to 0, so the first LoadingAds of the next run takes the Vantra branch again.
void AdsIntegration::on_application_quit() {
    // Stored to disk here: the preferences are not written back on their own at quit.
    services().preferences().set_int(first_time_key, 0);
    services().preferences().flush();
}

// Unlike the other two steps, this one also requests a replacement for the ad it showed.
bool AdsIntegration::admob_step() {
    return admob_.show_interstitial_and_reload(Admob_Interstitial_Id);
}

bool AdsIntegration::chartboost_step() {
    return chartboost_.show_interstitial();
}

bool AdsIntegration::vantra_step() {
    return vantra_.show_interstitial();
}

// Swaps the banner for the native ad, then tries Vantra and, only if that showed nothing, AdMob;
// Chartboost is not asked. AdLoaded is not looked at here, so a caller that wants the limit must
// check and clear it.
void AdsIntegration::panel_ads() {
    ShowAdmobNative();
    RemoveBanners();
    if (!vantra_step()) {
        admob_step();
    }
}

// Each step reports whether it showed an ad, so `||` stops a placement at the first one shown.
void AdsIntegration::ShowInterCBADMOB() {
    if (auto* f = live()) {
        f->admob_step() || f->chartboost_step();
    }
}

void AdsIntegration::VantraAdmobCB() {
    if (auto* f = live()) {
        // With Vantra not ready and AdMob ready this evaluates false || true: AdMob shows its ad
        // and Chartboost is never asked.
        f->vantra_step() || f->admob_step() || f->chartboost_step();
    }
}

void AdsIntegration::AdmobCBVantra() {
    if (auto* f = live()) {
        f->admob_step() || f->chartboost_step() || f->vantra_step();
    }
}

void AdsIntegration::ShowAdmobInterstitial() {
    if (auto* f = live()) {
        f->admob_step();
    }
}

void AdsIntegration::ShowChartBoostInterstitial() {
    if (auto* f = live()) {
        f->chartboost_step();
    }
}

void AdsIntegration::ShowVantraInterstitial() {
    if (auto* f = live()) {
        f->vantra_step();
    }
}

// On a first call FirstTime reads 0, so Vantra is tried and 1 is stored; AdLoaded is then false
// and a second call returns early. Once AdLoaded is true again, the stored 1 sends the next call
// to AdMob.
void AdsIntegration::LoadingAds() {
    auto* f = live();
    if (f == nullptr || !AdLoaded) {
        return;
    }
    engine::preferences& prefs = f->services().preferences();
    if (prefs.get_int(first_time_key, 0) <= 0) {
        ShowVantraInterstitial();
        prefs.set_int(first_time_key, 1);
    } else {
        f->admob_step();
    }
    AdLoaded = false;
}

// Neither reads nor clears AdLoaded, so a pause can show an ad repeatedly and does not use up the
// turn of the complete or fail panel.
void AdsIntegration::PausePanelAds() {
    if (auto* f = live()) {
        f->panel_ads();
    }
}

void AdsIntegration::CompletePanelAds() {
    auto* f = live();
    if (f == nullptr || !AdLoaded) {
        return;
    }
    f->panel_ads();
    AdLoaded = false;
}

void AdsIntegration::FailPanelAds() {
    CompletePanelAds();
}

// The nine position methods all come through here and share one unit id and one instance name,
// which is why RemoveBanners needs no position.
void AdsIntegration::show_banner_at(ad_position position) {
    if (auto* f = live()) {
        f->admob_.show_banner(Admob_Banner_Id, position);
    }
}

void AdsIntegration::ShowAdmobBannerTopLeft() {
    show_banner_at(ad_position::top_left);
}
void AdsIntegration::ShowAdmobBannerTopCenter() {
    show_banner_at(ad_position::top_center);
}
void AdsIntegration::ShowAdmobBannerTopRight() {
    show_banner_at(ad_position::top_right);
}
void AdsIntegration::ShowAdmobannerMiddleLeft() {
    show_banner_at(ad_position::middle_left);
}
void AdsIntegration::ShowAdmobBannerMiddleCenter() {
    show_banner_at(ad_position::middle_center);
}
void AdsIntegration::ShowAdmobBannerMiddleRight() {
    show_banner_at(ad_position::middle_right);
}
void AdsIntegration::ShowAdmobBannerBottomLeft() {
    show_banner_at(ad_position::bottom_left);
}
void AdsIntegration::ShowAdmobBannerBottomCenter() {
    show_banner_at(ad_position::bottom_center);
}
void AdsIntegration::ShowAdmobBannerBottomRight() {
    show_banner_at(ad_position::bottom_right);
}

void AdsIntegration::RemoveBanners() {
    if (auto* f = live()) {
        f->admob_.remove_banner();
    }
}

void AdsIntegration::ShowAdmobNative() {
    if (auto* f = live()) {
        f->admob_.show_native(Admob_Native_Id);
    }
}

void AdsIntegration::RemoveAdmobNative() {
    if (auto* f = live()) {
        f->admob_.remove_native();
    }
}

void AdsIntegration::GamePlayBanner() {
    if (auto* f = live()) {
        f->admob_.subscribe_banner_events(&OnBannerEvent);
    }
}

void AdsIntegration::OnBannerEvent(const std::string& eventName, const std::string& msg) {
    log_line("handler onAdmobEvent---" + eventName + "   " + msg);
    if (eventName == "onAdFailedToLoad") {
        return;
    }
    if (eventName == "onAdLoaded") {
        ShowAdmobBannerTopCenter();
    }
}

void AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost() {
    if (auto* f = live()) {
        // Vantra takes its result listener with each show, while Chartboost reports to the one
        // subscribed in awake. Either way a completed video reaches GiveRewardAll.
        f->vantra_.show_rewarded(&HandleShowResult) || f->chartboost_.show_rewarded();
    }
}

void AdsIntegration::ShowVantraRewardedAd() {
    if (auto* f = live()) {
        f->vantra_.show_rewarded(&HandleShowResult);
    }
}

void AdsIntegration::ShowChartBoostRewarded() {
    if (auto* f = live()) {
        f->chartboost_.show_rewarded();
    }
}

void AdsIntegration::LoadRewardBasedVideo() {
    if (auto* f = live()) {
        f->admob_.load_rewarded(Admob_Rewarded_Id);
        f->admob_.subscribe_rewarded_events(&OnrewardedVideoEvent);
    }
}

void AdsIntegration::ShowAdmobRewardedVideo() {
    if (auto* f = live()) {
        f->admob_.show_rewarded();
    }
}

// Only `finished` pays; a failed or skipped video leaves just a log line.
void AdsIntegration::HandleShowResult(vantra_show_result result) {
    switch (result) {
    case vantra_show_result::failed:
        log_line("The ad failed to be shown.", engine::log_level::error);
        break;
    case vantra_show_result::skipped:
        log_line("The ad was skipped before reaching the end.");
        break;
    case vantra_show_result::finished:
        log_line("The ad was successfully shown.");
        GiveRewardAll();
        break;
    }
}

void AdsIntegration::ChartBoostRewardedComplete(const std::string& /*location*/, int /*reward*/) {
    // The amount is the garage's, whatever the network reports.
    GiveRewardAll();
}

// Only the completion event pays; other rewarded events are ignored, without a log line.
void AdsIntegration::OnrewardedVideoEvent(const std::string& eventName, const std::string&) {
    if (eventName == "onRewardedVideoCompleted") {
        GiveRewardAll();
        log_line("Reward Player Here");
    }
}

void AdsIntegration::GiveRewardAll() {
    // The handle is read at payout, not when the video starts, so a target set in the meantime is
    // the one paid.
    if (reward_target* target = reward_target::current.get()) {
        target->Grant_Rewarded();
    }
}

void AdsIntegration::log_line(const std::string& text, engine::log_level level) {
    if (auto* f = live()) {
        f->services().log().write(level, text);
    }
}

} // namespace velmaro
