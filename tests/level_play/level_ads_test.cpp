/*
 * Checks which ad calls a level makes when it is paused and resumed. Three fake networks write
 * into one shared call list, the ads facade is created over them in the scene's world, and the
 * tests search that list by prefix after each key or button.
 */
#include "ads/fake_ad_networks.hpp"
#include "game/ads/ads_facade_object.hpp"
#include "level_scene.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using level_test::level_scene;

struct level_with_ads {
    level_with_ads() {
        velmaro::create_ads_facade(s.w, {&admob, &chartboost, &vantra});
        s.start_driving();
        s.frames(1);
        // Drops the calls made while the level was starting, so the tests see only what their own
        // actions cause.
        calls.clear();
    }

    bool called(std::string_view prefix) const {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }

    // Declared first because the fakes keep writing to it, with the scene last so that its world
    // is destroyed before the networks it was given.
    ads_test::call_list calls;
    ads_test::fake_admob admob{calls};
    ads_test::fake_chartboost chartboost{calls};
    ads_test::fake_vantra vantra{calls};
    level_scene s;
};

TEST(LevelAds, ThePauseShowsTheBannerAnInterstitialAndTheNativeAd) {
    level_with_ads l;
    l.s.key_back();
    EXPECT_TRUE(l.called("admob.show_banner("));
    EXPECT_TRUE(l.called("admob.show_native_banner("));
    EXPECT_TRUE(l.called("admob.interstitial_ready"));
}

TEST(LevelAds, BothResumePathsTakeThePausesNativeAdOffTheTrack) {
    struct row {
        const char* path;
        void (*resume)(level_scene&);
    };
    for (const row r : {row{"back key", [](level_scene& s) { s.key_back(); }},
                        row{"resume button", [](level_scene& s) { s.gm->onResumeClick(); }}}) {
        level_with_ads l;
        l.s.key_back();
        ASSERT_TRUE(l.called("admob.show_native_banner(")) << r.path;
        // Cleared between pause and resume, since the pause shows the banner too and its call
        // would satisfy the check below.
        l.calls.clear();
        r.resume(l.s);
        EXPECT_EQ(l.s.gm->current_Status, velmaro::GameStatus::Game_Play) << r.path;
        EXPECT_TRUE(l.called("admob.remove_native_banner(")) << r.path;
        EXPECT_TRUE(l.called("admob.show_banner(")) << r.path;
    }
}

} // namespace
