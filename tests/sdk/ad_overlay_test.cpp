/*
 * Checks where banners are placed, which presses the ads take from the game and what text a
 * full-screen ad draws. The tests fill an ad_display by hand and pass it to the overlay's
 * functions, so no ad network or world is needed. The passage of time is imitated by setting
 * frames_left, which counts down to the ad's end.
 */
#include "engine/render/draw_list.hpp"
#include "sdk/ad_overlay.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using velmaro::ad_position;

TEST(AdOverlay, BannersSitAtTheirPositionsAndMargins) {
    struct cas {
        ad_position where;
        int margin;
        float x, y;
    };
    // 320x50 dp is 800x125 on the canvas.
    const cas cases[] = {{ad_position::top_left, 0, 0, 0},
                         {ad_position::top_center, 4, 560, 10},
                         {ad_position::middle_right, 0, 1120, 477.5f},
                         {ad_position::bottom_left, 4, 0, 945},
                         {ad_position::bottom_right, 0, 1120, 955}};
    // One dp is 2.5 canvas units on a canvas of 1920 by 1080. Top centre: x = (1920 - 800) / 2 =
    // 560, and a margin of 4 gives y = 10. Bottom left: y = 1080 - 125 - 10 = 945, while x stays
    // 0, because the margin moves a banner only vertically.
    for (const cas& c : cases) {
        const engine::rect r = sdk::banner_area({"id", {320, 50}, c.where, c.margin, "b"});
        EXPECT_FLOAT_EQ(r.x, c.x) << velmaro::to_string(c.where);
        EXPECT_FLOAT_EQ(r.y, c.y) << velmaro::to_string(c.where);
        EXPECT_FLOAT_EQ(r.width, 800);
        EXPECT_FLOAT_EQ(r.height, 125);
    }
}

TEST(AdOverlay, FullScreenAdsTakeEveryPressBannersOnlyTheirOwn) {
    sdk::ad_display shown;
    shown.banners["b"] = {"id", {320, 50}, ad_position::top_left, 0, "b"};
    EXPECT_TRUE(sdk::ad_takes_press(shown, {10, 10}));
    EXPECT_FALSE(sdk::ad_takes_press(shown, {960, 540}));
    // The middle of the screen, free a moment ago, now belongs to the ad.
    shown.full_screen.push_back({"admob", "interstitial", 60});
    EXPECT_TRUE(sdk::ad_takes_press(shown, {960, 540}));
}

// Compares whole strings, so looking for "1" does not find a longer text with that digit in it.
bool has_text(const engine::render::draw_list& list, const std::string& value) {
    return std::any_of(list.texts().begin(), list.texts().end(),
                       [&](const auto& t) { return t.value == value; });
}

TEST(AdOverlay, InterstitialOffersItsCloseOnlyAfterTwoSeconds) {
    sdk::ad_settings settings;
    settings.interstitial_frames = 300;
    sdk::ad_display shown;
    shown.full_screen.push_back({"admob", "interstitial", 300 - 60}); // shown for one second
    engine::render::draw_list list;
    engine::render::brush b(list, {});
    sdk::draw_ads(shown, settings, b);
    EXPECT_TRUE(has_text(list, "TEST AD"));
    EXPECT_TRUE(has_text(list, "1")) << "a countdown where the close button will be";
    // 120 frames shown are the full two seconds, so neither a 1 nor a 0 may remain of the
    // countdown.
    shown.full_screen.back().frames_left = 300 - 120;
    list.clear();
    sdk::draw_ads(shown, settings, b);
    EXPECT_FALSE(has_text(list, "1"));
    EXPECT_FALSE(has_text(list, "0"));
    // 90 frames are 1.5 seconds, which the text rounds up to 2.
    shown.full_screen.back() = {"vantra", "rewarded", 90};
    list.clear();
    sdk::draw_ads(shown, settings, b);
    EXPECT_TRUE(has_text(list, "Reward in 2 s"));
    EXPECT_TRUE(has_text(list, "Skip"));
}

} // namespace
