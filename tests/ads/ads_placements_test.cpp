/*
 * Checks which network calls each ad placement makes, by running the facade's static functions and
 * comparing the list the fake networks record with expected strings. Each test starts from the
 * fixture's fresh world with a started facade and an empty list, sets which fakes have an ad
 * ready, and runs a placement. The AdLoaded token and the stored FirstTime value carry over
 * between calls, so tests set them or start a new facade where they matter. Tests about a later
 * run open a second world on the same data directory.
 */
#include "ads/ads_fixture.hpp"

#include <gmock/gmock.h>

using namespace ads_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using velmaro::AdsIntegration;

namespace {

enum class net { admob, chartboost, vantra };

// One row of the waterfall table; order lists the networks in the sequence in which they must be
// asked.
struct placement {
    const char* name;
    void (*run)();
    std::vector<net> order;
    bool panel; // shows the native ad and removes the banner first
};

// LoadingAds has no row because the network it asks depends on the stored FirstTime value;
// separate tests below cover it.
const std::vector<placement>& placements() {
    static const std::vector<placement> all = {
        {"ShowInterCBADMOB",
         &AdsIntegration::ShowInterCBADMOB,
         {net::admob, net::chartboost},
         false},
        {"VantraAdmobCB",
         &AdsIntegration::VantraAdmobCB,
         {net::vantra, net::admob, net::chartboost},
         false},
        {"AdmobCBVantra",
         &AdsIntegration::AdmobCBVantra,
         {net::admob, net::chartboost, net::vantra},
         false},
        {"ShowAdmobInterstitial", &AdsIntegration::ShowAdmobInterstitial, {net::admob}, false},
        {"ShowChartBoostInterstitial",
         &AdsIntegration::ShowChartBoostInterstitial,
         {net::chartboost},
         false},
        {"ShowVantraInterstitial", &AdsIntegration::ShowVantraInterstitial, {net::vantra}, false},
        {"PausePanelAds", &AdsIntegration::PausePanelAds, {net::vantra, net::admob}, true},
        {"CompletePanelAds", &AdsIntegration::CompletePanelAds, {net::vantra, net::admob}, true},
        {"FailPanelAds", &AdsIntegration::FailPanelAds, {net::vantra, net::admob}, true},
    };
    return all;
}

std::string query(net n) {
    switch (n) {
    case net::admob:
        return "admob.interstitial_ready";
    case net::chartboost:
        return "chartboost.has_interstitial(Default)";
    case net::vantra:
        return "vantra.is_ready(default)";
    }
    return "";
}

// AdMob expects two calls, since its next interstitial is requested right after a show. The other
// two networks expect the show alone.
std::vector<std::string> show(net n) {
    switch (n) {
    case net::admob:
        return {"admob.show_interstitial",
                "admob.load_interstitial(" + AdsIntegration::Admob_Interstitial_Id + ")"};
    case net::chartboost:
        return {"chartboost.show_interstitial(Default)"};
    case net::vantra:
        return {"vantra.show(default,no listener)"};
    }
    return {};
}

// Built on each call instead of being stored like the constant below, so it does not depend on
// Admob_Native_Id being initialised before this file's own globals.
std::string native_call() {
    return "admob.show_native_banner(" + AdsIntegration::Admob_Native_Id +
           ",280x220,bottom_left,0,defaultNativeBanner)";
}
const std::string remove_banner_call = "admob.remove_banner(defaultBanner)";

} // namespace

class AdsPlacements : public ads_fixture {
protected:
    void set_ready(net n, bool ready) {
        switch (n) {
        case net::admob:
            admob.interstitial = ready;
            break;
        case net::chartboost:
            chartboost.interstitial = ready;
            break;
        case net::vantra:
            vantra.default_ready = ready;
            break;
        }
    }
};

// Every placement, with every combination of its networks ready (the others always ready,
// to show they are never asked): the networks are asked in order, the first ready one shows,
// nothing after it is asked, and AdMob is reloaded right after an AdMob show and only then.
TEST_F(AdsPlacements, WaterfallOrderStopsAtTheFirstShownAd) {
    for (const placement& p : placements()) {
        // Bit i stands for order[i]. For VantraAdmobCB, mask 6 (binary 110) leaves Vantra without
        // an ad and gives one to AdMob and Chartboost: the expected calls are the Vantra query,
        // the AdMob query, its show and its reload, and Chartboost is not asked.
        for (unsigned mask = 0; mask < (1u << p.order.size()); ++mask) {
            SCOPED_TRACE(std::string(p.name) + " ready mask " + std::to_string(mask));
            // Resets all three, so that no flag from the previous mask or placement carries over.
            for (net n : {net::admob, net::chartboost, net::vantra}) {
                set_ready(n, true);
            }
            std::vector<std::string> expected;
            // The panel's two calls come before the first query and are expected even when no
            // network is ready.
            if (p.panel) {
                expected = {native_call(), remove_banner_call};
            }
            for (std::size_t i = 0; i < p.order.size(); ++i) {
                set_ready(p.order[i], (mask & (1u << i)) != 0);
            }
            for (std::size_t i = 0; i < p.order.size(); ++i) {
                expected.push_back(query(p.order[i]));
                if ((mask & (1u << i)) != 0) {
                    for (auto& c : show(p.order[i])) {
                        expected.push_back(c);
                    }
                    break;
                }
            }
            // CompletePanelAds and FailPanelAds clear the token when they run and do nothing
            // without it, so it is armed again for each case.
            AdsIntegration::AdLoaded = true;
            calls.clear();
            p.run();
            EXPECT_THAT(calls, ElementsAreArray(expected));
        }
    }
}

TEST_F(AdsPlacements, NoNetworkReadyShowsAndRequestsNothing) {
    AdsIntegration::AdmobCBVantra();
    EXPECT_THAT(calls,
                ElementsAre("admob.interstitial_ready", "chartboost.has_interstitial(Default)",
                            "vantra.is_ready(default)"));
}

// Tries all nine ordered pairs, including a placement followed by itself, because the three share
// one token.
TEST_F(AdsPlacements, TheTokenLetsOneFullScreenPlacementShowPerFacadeStart) {
    const std::vector<void (*)()> token_placements = {&AdsIntegration::LoadingAds,
                                                      &AdsIntegration::CompletePanelAds,
                                                      &AdsIntegration::FailPanelAds};
    for (auto first : token_placements) {
        for (auto second : token_placements) {
            AdsIntegration::AdLoaded = true;
            first();
            EXPECT_FALSE(AdsIntegration::AdLoaded) << "cleared even when nothing showed";
            calls.clear();
            // With ads ready on both networks these placements use, an empty call list can only
            // come from the spent token.
            admob.interstitial = vantra.default_ready = true;
            second();
            EXPECT_TRUE(calls.empty()) << "no native ad, no banner removal, no interstitial";
        }
    }
    replace_facade();
    EXPECT_TRUE(AdsIntegration::AdLoaded) << "a facade start arms it again";
    // The ad made ready in the last pair was never shown, so Vantra still has one for this call.
    AdsIntegration::CompletePanelAds();
    EXPECT_TRUE(contains(calls, "vantra.show(default,no listener)"));
}

TEST_F(AdsPlacements, PausePanelShowsOnEveryCallAndKeepsTheToken) {
    for (int i = 0; i < 3; ++i) {
        // Set on every pass, so the expected calls do not depend on whether the fake keeps its ad
        // after a show.
        vantra.default_ready = true;
        calls.clear();
        AdsIntegration::PausePanelAds();
        EXPECT_THAT(calls,
                    ElementsAre(native_call(), remove_banner_call, "vantra.is_ready(default)",
                                "vantra.show(default,no listener)"));
    }
    EXPECT_TRUE(AdsIntegration::AdLoaded);
    // The loop ran with the token armed; this part repeats the call with it cleared, to show that
    // the panel ignores it both ways.
    AdsIntegration::AdLoaded = false;
    calls.clear();
    AdsIntegration::PausePanelAds();
    EXPECT_EQ(calls.front(), native_call()) << "does not read the token either";
}

TEST_F(AdsPlacements, FreshInstallTriesOnlyVantraThenAdmobAfterTheNextStart) {
    ASSERT_FALSE(world().preferences().has_key("FirstTime"));
    // AdMob has an ad but must not be asked, which shows that the first run leaves it out by
    // choice and not for want of an ad.
    admob.interstitial = true;
    AdsIntegration::LoadingAds();
    EXPECT_THAT(calls, ElementsAre("vantra.is_ready(default)"));
    EXPECT_EQ(world().preferences().get_int("FirstTime"), 1) << "stored though nothing showed";

    // Stays in the same world, so the new facade starts with the FirstTime value of 1 that
    // LoadingAds has just stored.
    replace_facade();
    // Both networks are ready now, so the calls show that AdMob is preferred and Vantra is not
    // asked.
    vantra.default_ready = true;
    AdsIntegration::LoadingAds();
    EXPECT_THAT(calls, ElementsAre("admob.interstitial_ready", "admob.show_interstitial",
                                   "admob.load_interstitial(" +
                                       AdsIntegration::Admob_Interstitial_Id + ")"));
}

TEST_F(AdsPlacements, QuittingStoresFirstTimeZeroForTheNextRun) {
    AdsIntegration::LoadingAds();
    // Puts the 1 stored by LoadingAds on disk first, so a 0 found by the next world must have been
    // written by the quit.
    world().preferences().flush();
    world().platform().request_quit();
    world().run_frame();
    ASSERT_TRUE(world().has_quit());
    // Destroys the facade along with its world, so facade_ and the fixture's world() and log()
    // must not be used after this.
    world_.reset();

    engine::world next({.data_dir = dir_, .echo_log = false});
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(next.preferences().get_int("FirstTime", -1), 0);
    velmaro::create_ads_facade(next, networks());
    next.run_frame();
    calls.clear();
    admob.interstitial = true;
    AdsIntegration::LoadingAds();
    EXPECT_THAT(calls, ElementsAre("vantra.is_ready(default)"));
}

TEST_F(AdsPlacements, FirstTimeOneFromAnEarlierRunUsesAdmob) {
    world().preferences().set_int("FirstTime", 1);
    world().preferences().flush();
    // The world goes away without a quit request, so the stored 1 is not replaced by 0 as in the
    // test above.
    world_.reset();
    engine::world next({.data_dir = dir_, .echo_log = false});
    velmaro::create_ads_facade(next, networks());
    next.run_frame();
    calls.clear();
    AdsIntegration::LoadingAds();
    // AdMob has no ad here, and the list still ends after its query: this path does not fall back
    // to Vantra.
    EXPECT_THAT(calls, ElementsAre("admob.interstitial_ready"));
}

TEST_F(AdsPlacements, BannersAndTheNativeAd) {
    const std::vector<std::pair<void (*)(), const char*>> banners = {
        {&AdsIntegration::ShowAdmobBannerTopLeft, "top_left"},
        {&AdsIntegration::ShowAdmobBannerTopCenter, "top_center"},
        {&AdsIntegration::ShowAdmobBannerTopRight, "top_right"},
        {&AdsIntegration::ShowAdmobannerMiddleLeft, "middle_left"},
        {&AdsIntegration::ShowAdmobBannerMiddleCenter, "middle_center"},
        {&AdsIntegration::ShowAdmobBannerMiddleRight, "middle_right"},
        {&AdsIntegration::ShowAdmobBannerBottomLeft, "bottom_left"},
        {&AdsIntegration::ShowAdmobBannerBottomCenter, "bottom_center"},
        {&AdsIntegration::ShowAdmobBannerBottomRight, "bottom_right"},
    };
    // Exactly one call is expected for each position, so showing a banner must not remove the
    // previous one first.
    for (const auto& [show_banner, position] : banners) {
        calls.clear();
        show_banner();
        EXPECT_THAT(calls, ElementsAre("admob.show_banner(" + AdsIntegration::Admob_Banner_Id +
                                       ",320x50," + position + ",0,defaultBanner)"));
    }
    calls.clear();
    AdsIntegration::RemoveBanners();
    AdsIntegration::ShowAdmobNative();
    AdsIntegration::RemoveAdmobNative();
    // The banner and the native ad are removed under different names, so neither call can stand in
    // for the other.
    EXPECT_THAT(calls, ElementsAre(remove_banner_call, native_call(),
                                   "admob.remove_native_banner(defaultNativeBanner)"));
}

TEST_F(AdsPlacements, BannerEventsAreLoggedAndOnlyALoadedBannerMovesToTopCentre) {
    const std::string top_center = "admob.show_banner(" + AdsIntegration::Admob_Banner_Id +
                                   ",320x50,top_center,0,defaultBanner)";
    struct event_case {
        const char* name;
        bool shows;
    };
    for (const event_case& c :
         {event_case{"onAdLoaded", true}, event_case{"onAdFailedToLoad", false},
          event_case{"onAdOpening", false}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Drops the lines of the previous event, so that the count of one below belongs to this
        // event alone.
        log().clear_capture();
        AdsIntegration::OnBannerEvent(c.name, "some message");
        // The line is matched in full, with three spaces before the message, and is expected for
        // events that show nothing too.
        EXPECT_EQ(log().count(std::string("handler onAdmobEvent---") + c.name + "   some message",
                              engine::log_level::message),
                  1);
        if (c.shows) {
            EXPECT_THAT(calls, ElementsAre(top_center));
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST_F(AdsPlacements, EachGamePlayBannerCallAddsASubscription) {
    AdsIntegration::GamePlayBanner();
    AdsIntegration::GamePlayBanner();
    // Drops what the two GamePlayBanner calls did themselves, leaving only the reaction to the
    // event.
    calls.clear();
    admob.raise_banner_event("onAdLoaded", "defaultBanner");
    // One event gives two log lines and two network calls, one for each subscription, because a
    // second call adds to the first instead of replacing it.
    EXPECT_EQ(log().count("handler onAdmobEvent---onAdLoaded   defaultBanner"), 2);
    EXPECT_EQ(calls.size(), 2u);
}
