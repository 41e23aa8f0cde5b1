#include "ads/fake_ad_networks.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "game/ads/ads_facade_object.hpp"
#include "game/ads/ads_integration.hpp"
#include "sdk/ad_overlay.hpp"
#include "sdk/ad_stand_ins.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using velmaro::AdsIntegration;

namespace {

// Comparable as a whole, so that a test can check the entire sequence of events and not just its
// length.
struct ad_event {
    std::string network;
    std::string kind;
    friend bool operator==(const ad_event&, const ad_event&) = default;
};

// Copies the text out of the view, so the event can be kept after the sink has returned. A value
// that is not text gives an empty string.
std::string text_of(const engine::event_value& v) {
    if (const auto* s = std::get_if<std::string_view>(&v)) {
        return std::string(*s);
    }
    return {};
}

// A short-lived world on the same folder writes the values, and the flush puts them on disk before
// it goes. Call it before boot(), whose world then finds them in that folder.
void write_preferences(const std::filesystem::path& dir,
                       const std::vector<std::pair<std::string, int>>& values) {
    engine::world setup({.data_dir = dir, .echo_log = false});
    for (const auto& [key, value] : values) {
        setup.preferences().set_int(key, value);
    }
    setup.preferences().flush();
}

// A run with the stand-ins and the facade made the way the boot step makes them.
class StandIns : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::scratch_dir();
        // The target is shared by the whole process: one left registered would belong to a world
        // that is gone.
        velmaro::reward_target::current.reset();
    }
    void TearDown() override { velmaro::reward_target::current.reset(); }

    // Destroys the world of an earlier boot and builds a new one on the same folder, so a test may
    // boot more than once. Pointers and references into the old world, a registered garage among
    // them, do not survive this.
    void boot() {
        // Assigning the new world directly would construct it while the old one was still alive,
        // and the two would overlap on one folder and on the facade's static state.
        world_.reset();
        events.clear();
        world_ = std::make_unique<engine::world>(
            engine::world_config{.data_dir = dir_, .echo_log = false});
        // Set before the ads are made, so that no event of theirs is missed. Events with other
        // names are dropped, and in an "ad" event any field other than the network is taken as its
        // kind.
        world_->events().set_sink(
            [this](std::string_view name, std::initializer_list<engine::event_field> fields) {
                if (name != "ad") {
                    return;
                }
                ad_event e;
                for (const auto& f : fields) {
                    (f.key == "network" ? e.network : e.kind) = text_of(f.value);
                }
                events.push_back(e);
            });
        sdk::create_ads_with_stand_ins(*world_);
        // Borrowed from the world and looked up anew on each boot.
        stand_ins_ = sdk::find_ad_stand_ins(*world_);
        ASSERT_NE(stand_ins_, nullptr);
        world_->run_frame();
    }

    // Runs frames with no input, which is how the tests let loads, videos and delayed results go
    // forward.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world_->run_frame();
        }
    }

    // The garage counts the rewards it is granted. It lives in the current world, so register it
    // after boot() and again after each further boot.
    ads_test::counting_reward_target& register_garage() {
        auto& garage = world_->create("Garage").add<ads_test::counting_reward_target>();
        velmaro::reward_target::current = &garage;
        return garage;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::world> world_;
    sdk::ad_stand_ins* stand_ins_ = nullptr;
    std::vector<ad_event> events;
};

} // namespace

TEST_F(StandIns, DefaultSettingsShowAnInterstitialAfterAShortLoad) {
    boot();
    AdsIntegration::AdmobCBVantra();
    EXPECT_TRUE(events.empty()) << "nothing is loaded in the first frame";

    // The same call that showed nothing before now finds an ad; only the load frames lie between.
    frames(sdk::default_load_frames);
    AdsIntegration::AdmobCBVantra();
    ASSERT_EQ(events, (std::vector<ad_event>{{"admob", "interstitial"}}));
    const auto& shown = stand_ins_->display().full_screen;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].network, "admob");
    EXPECT_EQ(shown[0].kind, "interstitial");
    EXPECT_EQ(world_->log().count("[sdk] admob interstitial shown"), 1);

    // Both sides of the boundary: after one frame less than the duration the ad is still up, and
    // the next frame takes it down.
    frames(sdk::default_interstitial_frames - 1);
    EXPECT_EQ(stand_ins_->display().full_screen.size(), 1u);
    frames(1);
    EXPECT_TRUE(stand_ins_->display().full_screen.empty());

    // The facade asked for the next one when it showed this one.
    AdsIntegration::ShowAdmobInterstitial();
    // That request was made while the first ad was up, so its load is already over and the ad
    // shows without further waiting.
    EXPECT_EQ(events.size(), 2u);
}

// The event comes at the start of the video and the reward at its end. With a duration of N frames
// the garage has no grant after N - 1 and one after N; the further N frames show that the finished
// video does not pay again.
TEST_F(StandIns, RewardedVideoPaysOnceWhenTheVideoEndsNotWhenItStarts) {
    boot();
    auto& garage = register_garage();
    frames(sdk::default_load_frames);
    AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost();
    ASSERT_EQ(events, (std::vector<ad_event>{{"vantra", "rewarded"}}));
    EXPECT_EQ(garage.grants, 0);
    frames(sdk::default_video_frames - 1);
    EXPECT_EQ(garage.grants, 0);
    frames(1);
    EXPECT_EQ(garage.grants, 1);
    EXPECT_EQ(world_->log().count("The ad was successfully shown."), 1);
    frames(sdk::default_video_frames);
    EXPECT_EQ(garage.grants, 1);
}

// The window's close and skip buttons: a skipped video pays nothing, an interstitial closes
// only once it has shown for two seconds.
TEST_F(StandIns, SkippedVideoPaysNothingAndInterstitialsCloseAfterTwoSeconds) {
    // Long enough that the interstitial cannot run out by itself in the 120 frames waited below,
    // so its disappearance can only come from the button.
    constexpr int long_interstitial = 600;
    write_preferences(dir_, {{"sdk.ads.interstitial_frames", long_interstitial}});
    boot();
    auto& garage = register_garage();
    frames(sdk::default_load_frames);
    AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost();
    // Inside the skip button in the bottom right corner. The close button used further down is in
    // the top right one.
    const engine::vec2 skip{engine::layout_width - 100, engine::layout_height - 80};
    EXPECT_TRUE(sdk::world_ads_take_press(*world_, skip));
    EXPECT_TRUE(sdk::find_ad_stand_ins(*world_)->display().full_screen.empty());
    // The ad leaves the display at once, but its result comes on a later frame. Checking for a
    // grant without running these frames would prove nothing.
    frames(2);
    EXPECT_EQ(garage.grants, 0);
    EXPECT_EQ(world_->log().count("The ad was skipped before reaching the end."), 1);

    AdsIntegration::ShowAdmobInterstitial();
    const auto& shown = sdk::find_ad_stand_ins(*world_)->display().full_screen;
    ASSERT_EQ(shown.size(), 1u);
    const engine::vec2 close{engine::layout_width - 80, 80};
    // The press counts as taken although the button does not work yet; otherwise it would go
    // through to the game under the ad.
    EXPECT_TRUE(sdk::world_ads_take_press(*world_, close)) << "the ad covers the game";
    EXPECT_EQ(shown.size(), 1u) << "not closable in its first two seconds";
    // Two seconds at 60 frames a second. 480 of the 600 frames are still left, so the ad is up
    // when the next press comes.
    frames(120);
    EXPECT_TRUE(sdk::world_ads_take_press(*world_, close));
    EXPECT_TRUE(shown.empty());
}

// The back key over a full-screen ad does what the ad's own skip or close button does, as on a
// phone, and nothing under the ad sees it.
TEST_F(StandIns, TheBackKeyGoesToAFullScreenAdAndNoFurther) {
    constexpr int long_interstitial = 600;
    write_preferences(dir_, {{"sdk.ads.interstitial_frames", long_interstitial}});
    boot();
    auto& garage = register_garage();
    // Runs one frame with the key down and tells whether the game can still read it afterwards.
    // False means an ad took it. Each call also moves the ads on by a frame.
    const auto back = [this] {
        engine::frame_input in;
        in.keys_down = {engine::key::back};
        world_->run_frame(in);
        return world_->input().back_key_down();
    };
    // Shows that the key normally gets through, without which the false answers below would mean
    // little.
    EXPECT_TRUE(back()) << "with no ad up the game reads the key";
    frames(sdk::default_load_frames);
    const auto& shown = stand_ins_->display().full_screen;

    AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(back()) << "the video took the key";
    EXPECT_TRUE(shown.empty());
    frames(2);
    EXPECT_EQ(garage.grants, 0);
    EXPECT_EQ(world_->log().count("The ad was skipped before reaching the end."), 1);

    AdsIntegration::ShowAdmobInterstitial();
    ASSERT_EQ(shown.size(), 1u);
    // Taking the key and closing the ad are separate: here the key is gone for the game and the ad
    // stays up.
    EXPECT_FALSE(back());
    EXPECT_EQ(shown.size(), 1u) << "no close button in its first two seconds: the key is lost";
    frames(120);
    EXPECT_FALSE(back());
    EXPECT_TRUE(shown.empty());
    // Two presses and one closing: the early press must not have been remembered and carried out
    // later.
    EXPECT_EQ(world_->log().count("[sdk] admob interstitial closed"), 1);
}

// With no fill, the first choice never has a video ready and the facade moves on to the next
// network. The reward still waits for the end: none after 9 of the 10 frames, one after the tenth.
TEST_F(StandIns, ChartboostRewardedWhenVantraHasNoFill) {
    constexpr int short_video = 10;
    write_preferences(dir_, {{"sdk.vantra.fill", 0}, {"sdk.ads.video_frames", short_video}});
    boot();
    auto& garage = register_garage();
    frames(sdk::default_load_frames);
    AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost();
    ASSERT_EQ(events, (std::vector<ad_event>{{"chartboost", "rewarded"}}));
    frames(short_video - 1);
    EXPECT_EQ(garage.grants, 0);
    frames(1);
    EXPECT_EQ(garage.grants, 1);
}

TEST_F(StandIns, VantraResultsFromTheSettingsArriveAfterTheVideo) {
    for (auto result :
         {velmaro::vantra_show_result::skipped, velmaro::vantra_show_result::failed}) {
        SCOPED_TRACE(velmaro::to_string(result));
        boot();
        stand_ins_->settings().vantra_result = result;
        auto& garage = register_garage();
        frames(sdk::default_load_frames);
        AdsIntegration::ShowVantraRewardedAd();
        frames(sdk::default_video_frames);
        EXPECT_EQ(garage.grants, 0);
        EXPECT_EQ(world_->log().count(result == velmaro::vantra_show_result::failed
                                          ? "The ad failed to be shown."
                                          : "The ad was skipped before reaching the end."),
                  1);
        // The garage goes with this world when the next pass boots, so it must not stay registered
        // until then.
        velmaro::reward_target::current.reset();
    }
}

// Asks the network directly, without the facade and before its load is over. The callback has to
// come on a later frame, so that a caller can finish its own work after show() returns before it
// handles the result.
TEST_F(StandIns, AShowThatWasNotReadyReportsFailedOnALaterFrame) {
    boot();
    std::vector<velmaro::vantra_show_result> results;
    stand_ins_->vantra().show(std::string("rewardedVideo"),
                              [&](velmaro::vantra_show_result r) { results.push_back(r); });
    EXPECT_TRUE(results.empty()) << "never inside the show call";
    frames(1);
    EXPECT_EQ(results, std::vector{velmaro::vantra_show_result::failed});
    EXPECT_TRUE(events.empty());
}

// The facade answers a loaded banner by showing it again at the top centre, which raises the
// loaded event once more. Unchecked, that would go round for ever, so the test allows four further
// load times and expects exactly two loaded events and two banner events.
TEST_F(StandIns, BannersShowAfterLoadingAndTheBannerEventLoopSettles) {
    boot();
    AdsIntegration::GamePlayBanner();
    AdsIntegration::ShowAdmobBannerTopLeft();
    AdsIntegration::ShowAdmobNative();
    EXPECT_TRUE(stand_ins_->display().banners.empty());
    frames(sdk::default_load_frames);
    ASSERT_EQ(stand_ins_->display().banners.count("defaultBanner"), 1u);
    EXPECT_EQ(stand_ins_->display().banners.at("defaultBanner").position,
              velmaro::ad_position::top_left);
    ASSERT_EQ(stand_ins_->display().native_banners.count("defaultNativeBanner"), 1u);
    EXPECT_EQ(stand_ins_->display().native_banners.at("defaultNativeBanner").size,
              (velmaro::ad_size{280, 220}));

    // "onAdLoaded" moves the banner to the top centre; the same banner is not loaded again.
    frames(sdk::default_load_frames * 4);
    EXPECT_EQ(stand_ins_->display().banners.at("defaultBanner").position,
              velmaro::ad_position::top_center);
    EXPECT_EQ(events, (std::vector<ad_event>{
                          {"admob", "banner"}, {"admob", "native"}, {"admob", "banner"}}));
    EXPECT_EQ(world_->log().count("handler onAdmobEvent---onAdLoaded   defaultBanner"), 2);

    // Removal takes effect without a frame being run.
    AdsIntegration::RemoveBanners();
    AdsIntegration::RemoveAdmobNative();
    EXPECT_TRUE(stand_ins_->display().banners.empty());
    EXPECT_TRUE(stand_ins_->display().native_banners.empty());
}

// All three networks are left empty, so every fallback of the facade runs dry as well. The single
// failure report after three load times shows that the failed banner is not requested over and
// over.
TEST_F(StandIns, NoFillShowsNothingAndBannersReportFailure) {
    write_preferences(dir_,
                      {{"sdk.admob.fill", 0}, {"sdk.chartboost.fill", 0}, {"sdk.vantra.fill", 0}});
    boot();
    AdsIntegration::GamePlayBanner();
    AdsIntegration::ShowAdmobBannerBottomRight();
    frames(sdk::default_load_frames * 3);
    AdsIntegration::VantraAdmobCB();
    AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(stand_ins_->display().banners.empty());
    EXPECT_EQ(world_->log().count("handler onAdmobEvent---onAdFailedToLoad   No fill"), 1);
}

TEST_F(StandIns, ChartboostCachesItsNextAdByItself) {
    boot();
    frames(sdk::default_load_frames);
    AdsIntegration::ShowChartBoostInterstitial();
    AdsIntegration::ShowChartBoostInterstitial();
    EXPECT_EQ(events.size(), 1u) << "used up by the first show";
    // The running time and a load time together, so that the next ad is ready whether its load
    // begins when the first one shows or when it closes.
    frames(sdk::default_interstitial_frames + sdk::default_load_frames);
    AdsIntegration::ShowChartBoostInterstitial();
    EXPECT_EQ(events.size(), 2u);
}

// Ads are timed by frames and not by the scaled game time. If they followed the time scale, a
// video over a paused game would never end and its reward would never come.
TEST_F(StandIns, AdsRunOnWhileTheGameIsFrozen) {
    boot();
    auto& garage = register_garage();
    frames(sdk::default_load_frames);
    // Frozen only once the video has loaded, so this covers the playing and the payment.
    world_->set_time_scale(0);
    AdsIntegration::ShowRewardedVideoAdmobVantraChartBoost();
    frames(sdk::default_video_frames);
    EXPECT_EQ(garage.grants, 1);
}

// Reads the settings three times from one store: empty, with overrides, and with an unknown result
// name. A good value replaces its default; a bad one keeps the default and is logged as an error
// that names the key and the value.
TEST(StandInSettings, PreferenceKeysOverrideTheDefaultsAndBadValuesAreNamed) {
    const auto dir = test_support::scratch_dir();
    engine::world w({.data_dir = dir, .echo_log = false});
    auto& prefs = w.preferences();
    const sdk::ad_settings defaults = sdk::read_ad_settings(prefs, w.log());
    EXPECT_TRUE(defaults.admob.fill && defaults.chartboost.fill && defaults.vantra.fill);
    EXPECT_EQ(defaults.vantra_result, velmaro::vantra_show_result::finished);
    EXPECT_TRUE(defaults.chartboost_rewarded_completes && defaults.admob_rewarded_completes);

    prefs.set_int("sdk.chartboost.load_frames", 5);
    prefs.set_int("sdk.admob.fill", 0);
    prefs.set_string("sdk.vantra.result", "Skipped");
    prefs.set_int("sdk.chartboost.reward", 250);
    prefs.set_int("sdk.ads.video_frames", -3);
    const sdk::ad_settings s = sdk::read_ad_settings(prefs, w.log());
    EXPECT_EQ(s.chartboost.load_frames, 5);
    EXPECT_FALSE(s.admob.fill);
    EXPECT_EQ(s.vantra_result, velmaro::vantra_show_result::skipped);
    EXPECT_EQ(s.chartboost_reward, 250);
    EXPECT_EQ(s.video_frames, sdk::default_video_frames);
    // Just the negative frame count is reported, so the four other overrides were accepted.
    EXPECT_EQ(w.log().count_errors(), 1);
    EXPECT_NE(w.log().captured().back().text.find("sdk.ads.video_frames = -3"), std::string::npos);

    prefs.set_string("sdk.vantra.result", "Watched");
    EXPECT_EQ(sdk::read_ad_settings(prefs, w.log()).vantra_result,
              velmaro::vantra_show_result::finished);
    // The negative frame count is still stored and is reported again by this read. The test looks
    // at the last line only, so the result's error has to come after it.
    const std::string& last = w.log().captured().back().text;
    EXPECT_NE(last.find("sdk.vantra.result"), std::string::npos);
    EXPECT_NE(last.find("\"Watched\""), std::string::npos);
}

TEST_F(StandIns, TheBootStepMakesOneSetPerRunKeptAcrossSceneLoads) {
    world_ =
        std::make_unique<engine::world>(engine::world_config{.data_dir = dir_, .echo_log = false});
    world_->scenes().add("Splash", [](engine::world&) {});
    world_->scenes().add("Store", [](engine::world&) {});
    world_->set_boot_step([](engine::world& w) { sdk::create_ads_with_stand_ins(w); });
    world_->load_scene_now("Splash");
    world_->run_frame();
    AdsIntegration* facade = AdsIntegration::live();
    // A second call hands back the live facade and makes no new one.
    EXPECT_EQ(&sdk::create_ads_with_stand_ins(*world_), facade);
    world_->load_scene("Store");
    frames(sdk::default_load_frames);
    EXPECT_EQ(AdsIntegration::live(), facade);
    EXPECT_EQ(world_->find_components<sdk::ad_stand_ins>(true).size(), 1u);
    EXPECT_EQ(world_->log().count("[sdk] vantra initialised with game id " + facade->Vantra_Ads_Id),
              1);
    AdsIntegration::ShowVantraInterstitial();
    // The ad began loading under the first scene and can be shown under the second, so the load
    // went on across the change.
    EXPECT_EQ(sdk::find_ad_stand_ins(*world_)->display().full_screen.size(), 1u);
}
