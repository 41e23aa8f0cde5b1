#include "content/front_run.hpp"
#include "engine/ui.hpp"
#include "sdk/ad_overlay.hpp"
#include "sdk/ad_stand_ins.hpp"

#include <gtest/gtest.h>

namespace content {
namespace {

using test::front_run;

constexpr int bar_frames = 300;
// Long enough for the stand-in network to load and show a native ad.
constexpr int ad_frames = 120;

engine::vec2 centre_of(engine::world& w, const std::string& name) {
    const auto* r = w.find(name)->get<engine::ui_rect>();
    const engine::rect a = r->absolute();
    return {a.x + a.width / 2, a.y + a.height / 2};
}

// The quit dialogue's native ad goes with the dialogue: closed with the back key, nothing of
// the ad stays over the menu's buttons to take their taps.
TEST(MenuNativeAd, LeavesWithTheQuitDialogueClosedByTheBackKey) {
    front_run run("menu_native_ad");
    engine::world& w = run.world();
    w.load_scene_now("Store");
    run.frame();
    ASSERT_GE(run.run_until([&] { return run.button_active("play"); }, bar_frames), 0);
    const sdk::ad_stand_ins* ads = sdk::find_ad_stand_ins(w);
    ASSERT_NE(ads, nullptr);

    run.back_key();
    run.frames(ad_frames);
    ASSERT_FALSE(ads->display().native_banners.empty()) << "the quit dialogue shows its ad";
    run.back_key();
    run.frames(ad_frames);
    EXPECT_TRUE(ads->display().native_banners.empty());
    for (const char* button : {"Play", "Leaderboard", "More Games"}) {
        EXPECT_FALSE(sdk::world_ads_take_press(w, centre_of(w, button))) << button;
    }
}

} // namespace
} // namespace content
