/*
 * Checks how the ads facade comes to life and goes away: the order of the network calls at
 * creation, the single facade kept across scene loads, the refusal of a missing network, and the
 * static placements once no facade is left. The tests build their own world and fakes instead of
 * using the shared fixture, because creation itself is what they observe. The fakes are declared
 * so that they outlive the facade's use of them, and `AdLoaded` is static, so tests that depend on
 * it set it first.
 */
#include "ads/ads_fixture.hpp"

#include <gmock/gmock.h>

using namespace ads_test;
using ::testing::ElementsAre;
using velmaro::AdsIntegration;

TEST(AdsStartup, CreationRunsTheSixStepsInOrderAndStartArmsTheToken) {
    const auto dir = test_support::scratch_dir();
    engine::world w({.data_dir = dir, .echo_log = false});
    call_list calls;
    fake_admob admob{calls};
    fake_chartboost chartboost{calls};
    fake_vantra vantra{calls};

    // Static state survives from earlier tests. Clearing it here makes sure that a true value
    // later comes from this facade.
    AdsIntegration::AdLoaded = false;
    auto& facade = velmaro::create_ads_facade(w, {&admob, &chartboost, &vantra});
    EXPECT_THAT(
        calls, ElementsAre("chartboost.cache_interstitial(Default)",
                           "chartboost.subscribe_rewarded_video_completed",
                           "chartboost.cache_rewarded_video(Default)",
                           "admob.initialize(" + facade.Admob_App_Id + ")",
                           "admob.load_interstitial(" + AdsIntegration::Admob_Interstitial_Id + ")",
                           "vantra.initialize(" + facade.Vantra_Ads_Id + ",live)"));
    // The expected strings above are built from these same fields, so empty ids would match there
    // unnoticed.
    EXPECT_FALSE(facade.Admob_App_Id.empty());
    EXPECT_FALSE(facade.Vantra_Ads_Id.empty());
    EXPECT_FALSE(AdsIntegration::AdLoaded) << "armed by start, not by creation";
    // The first frame runs the component's start, which sets the token.
    w.run_frame();
    EXPECT_TRUE(AdsIntegration::AdLoaded);
}

TEST(AdsStartup, OneFacadePerRunKeptAcrossSceneLoads) {
    const auto dir = test_support::scratch_dir();
    engine::world w({.data_dir = dir, .echo_log = false});
    call_list calls;
    fake_admob admob{calls};
    fake_chartboost chartboost{calls};
    fake_vantra vantra{calls};
    w.scenes().add("Splash", [](engine::world&) {});
    w.scenes().add("Store", [](engine::world&) {});
    // Nothing else creates a facade before `live()` is read below, so a non-null `first` also
    // shows that the boot step ran.
    w.set_boot_step([&](engine::world& bw) {
        velmaro::create_ads_facade(bw, {&admob, &chartboost, &vantra});
    });

    w.load_scene_now("Splash");
    w.run_frame();
    AdsIntegration* first = AdsIntegration::live();
    ASSERT_NE(first, nullptr);
    // Asking again (a second boot, say) hands back the same facade.
    EXPECT_EQ(&velmaro::create_ads_facade(w, {&admob, &chartboost, &vantra}), first);
    w.load_scene("Store");
    // Two frames let the requested load finish and the new scene run before the facade is looked
    // for.
    w.run_frame();
    w.run_frame();

    EXPECT_EQ(AdsIntegration::live(), first);
    EXPECT_EQ(w.find_components<AdsIntegration>(true).size(), 1u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(),
                         "vantra.initialize(" + first->Vantra_Ads_Id + ",live)"),
              1);
    // Completions go to all listeners, so a second subscription would grant twice for one video.
    EXPECT_EQ(chartboost.completion_listeners.size(), 1u) << "one watched video pays once";
}

TEST(AdsStartup, MissingNetworkIsRefusedByName) {
    const auto dir = test_support::scratch_dir();
    engine::world w({.data_dir = dir, .echo_log = false});
    call_list calls;
    fake_admob admob{calls};
    fake_chartboost chartboost{calls};
    try {
        velmaro::create_ads_facade(w, {&admob, &chartboost, nullptr});
        // FAIL returns from the test, so the handler below sees only what the creation throws.
        FAIL() << "accepted a missing network";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("vantra"));
    }
}

TEST(AdsStartup, WithoutAFacadeThePlacementsDoNothing) {
    const auto dir = test_support::scratch_dir();
    call_list calls;
    fake_admob admob{calls};
    fake_chartboost chartboost{calls};
    fake_vantra vantra{calls};
    // Everything is ready, so a placement that still reached a network would leave a trace in
    // `calls`.
    admob.interstitial = chartboost.interstitial = vantra.default_ready = true;
    vantra.rewarded_ready = true;
    {
        // The world ends with this block and takes the facade with it, while the fakes live on to
        // record stray calls.
        engine::world w({.data_dir = dir, .echo_log = false});
        velmaro::create_ads_facade(w, {&admob, &chartboost, &vantra});
    }
    ASSERT_EQ(AdsIntegration::live(), nullptr);
    calls.clear();
    // Armed by hand, so that an unset token cannot be the reason why the placements stay quiet.
    AdsIntegration::AdLoaded = true;
    AdsIntegration::AdmobCBVantra();
    AdsIntegration::LoadingAds();
    AdsIntegration::CompletePanelAds();
    AdsIntegration::ShowAdmobBannerTopLeft();
    AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost();
    AdsIntegration::OnBannerEvent("onAdLoaded", "");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(AdsIntegration::AdLoaded) << "the token is kept for a facade to come";
}
