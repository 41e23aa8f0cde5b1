/*
 * Records button clicks and ad calls while the garage is operated, and compares them with what
 * each operation should cause. SetUp adds sound recording, an ad facade over three fake networks
 * and a sound player before the garage is built. The fakes write into one shared call list, and
 * clicks are counted from the world's recorded sounds. take_clicks and take_placements empty their
 * records as they read them, so a test calls them once to discard earlier noise and again to
 * measure.
 */
#include "garage/garage_fixture.hpp"
#include "menu/front_end_fixture.hpp"

#include <functional>
#include <gmock/gmock.h>

namespace garage_test {
namespace {

using ::testing::ElementsAre;
using velmaro::Data_Utility;

// The garage with the run's ad facade over networks that have nothing ready and a sound player
// with a click: which operations click and which place ads.
class GarageSoundsAndAdsTest : public garage_fixture {
protected:
    void SetUp() override {
        // Recording is switched on before anything is created, so no sound played during the build
        // is missed.
        w_.audio().set_recording(true);
        velmaro::create_ads_facade(w_, {&admob_, &chartboost_, &vantra_});
        engine::game_object& listener = w_.create("Sound Camera");
        auto& player = w_.create("Sound").add<velmaro::PlaySound>();
        player.main_camera = &listener;
        player.buttonClickSound = std::make_shared<const engine::audio_clip>(
            engine::audio_clip{front_end_test::click_clip, 0.1f});
        // Comes last so that the facade and the sound player exist before the progress store and
        // the garage are created.
        garage_fixture::SetUp();
    }

    // Counts the shots of the click clip, then clears the whole list, other sounds included. A
    // second call in a row therefore returns 0.
    int take_clicks() {
        auto& shots = w_.audio().one_shots();
        const auto n = std::count_if(shots.begin(), shots.end(), [](const auto& s) {
            return s.clip == front_end_test::click_clip;
        });
        shots.clear();
        return static_cast<int>(n);
    }

    // Extracts the placements before clearing the calls, since the list is the source of the
    // result.
    std::vector<std::string> take_placements() {
        auto found = front_end_test::placements(calls_);
        calls_.clear();
        return found;
    }

    // Declared before the fakes, which receive it in their constructors; members are built in
    // declaration order.
    ads_test::call_list calls_;
    ads_test::fake_admob admob_{calls_};
    ads_test::fake_chartboost chartboost_{calls_};
    ads_test::fake_vantra vantra_{calls_};
};

TEST_F(GarageSoundsAndAdsTest, OpeningPlacesTheTopLeftBannerWithoutAClick) {
    // The progress store places its start-up ads first; the garage starts when first shown.
    panel_->set_active(false);
    // With the panel hidden, this frame lets the progress store place its start-up ads, and the
    // next line drops them.
    frames(1);
    take_placements();
    panel_->set_active(true);
    frames(1);
    EXPECT_THAT(take_placements(), ElementsAre("RemoveAdmobNative", "ShowAdmobBannerTopLeft"));
    open_garage();
    EXPECT_TRUE(take_placements().empty()) << "the delayed set-up places no ads";
    EXPECT_EQ(take_clicks(), 0);
}

// The cases run in order on one garage, so cash, the current car and open panels carry over from
// one to the next. Cases that depend on the car or the cash set them first.
TEST_F(GarageSoundsAndAdsTest, EachOperationClicksAndPlacesAdsAsItsStepsSay) {
    const std::vector<std::string> no_ads;
    const struct {
        const char* operation;
        std::function<void(velmaro::Store_Manager&)> run;
        int clicks;
        std::vector<std::string> ads;
    } cases[] = {
        {"Next_Vehicle", [](auto& s) { s.Next_Vehicle(); }, 0, no_ads},
        {"Previous_Vehicle", [](auto& s) { s.Previous_Vehicle(); }, 0, no_ads},
        {"Purchase_Vehicle with the price in hand",
         [](auto& s) {
             Data_Utility::Current_Player = 1;
             Data_Utility::Total_Cash = s.Vehicle_Prices[1];
             s.Purchase_Vehicle();
         },
         0, no_ads},
        {"Purchase_Vehicle one short",
         [](auto& s) {
             // Car 2 costs 2000, so 1999 in hand is one short. That path opens the dialogue, which
             // accounts for the one click; the successful purchase has none.
             Data_Utility::Current_Player = 2;
             Data_Utility::Total_Cash = s.Vehicle_Prices[2] - 1;
             s.Purchase_Vehicle();
         },
         1, no_ads},
        {"Upgrade_Drift", [](auto& s) { s.Upgrade_Drift(); }, 0, no_ads},
        {"PurchaseDrift", [](auto& s) { s.PurchaseDrift(1); }, 0, no_ads},
        {"Close_Drift", [](auto& s) { s.Close_Drift(); }, 0, no_ads},
        {"Rewarded_Dialogue", [](auto& s) { s.Rewarded_Dialogue(); }, 1, no_ads},
        {"Rewarded_DialogueWithNotCash", [](auto& s) { s.Rewarded_DialogueWithNotCash(); }, 1,
         no_ads},
        {"Watch_Rewarded_Video",
         [](auto& s) { s.Watch_Rewarded_Video(); },
         1,
         {"vantra.is_ready(rewardedVideo)", "chartboost.has_rewarded_video(Default)"}},
        {"Close_Rewarded_Dialogue", [](auto& s) { s.Close_Rewarded_Dialogue(); }, 1, no_ads},
        {"Start_", [](auto& s) { s.Start_(); }, 0, {"RemoveAdmobNative", "ShowAdmobBannerTopLeft"}},
        {"back_To_Menu", [](auto& s) { s.back_To_Menu(); }, 1, no_ads},
    };
    open_garage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // An earlier operation may have hidden the panel. It is shown again before the two records
        // are emptied, so that nothing caused by showing it counts towards the operation.
        panel_->set_active(true);
        take_clicks();
        take_placements();
        c.run(*store_);
        EXPECT_EQ(take_clicks(), c.clicks);
        EXPECT_EQ(take_placements(), c.ads);
    }
}

} // namespace
} // namespace garage_test
