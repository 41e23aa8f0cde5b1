/*
 * Follows a rewarded video from the garage's watch button through the ad facade to a scripted
 * network and back. The facade is created before the garage opens, the dialogue is opened next,
 * and the cash is set to 40 last, so a payment of 1000 reads as 1040. A test marks one network as
 * ready, presses the button and then sends the completion report by hand.
 */
#include "ads/fake_ad_networks.hpp"
#include "game/ads/ads_facade_object.hpp"
#include "garage/garage_fixture.hpp"

#include <algorithm>

namespace garage_test {
namespace {

using velmaro::Data_Utility;

// The garage over the run's ad facade with scripted networks: the watch button's request
// goes out to a network, whose completion report comes back to the garage.
class GarageAdRewardTest : public garage_fixture {
protected:
    void SetUp() override {
        garage_fixture::SetUp();
        velmaro::create_ads_facade(w_, {&admob_, &chartboost_, &vantra_});
        open_garage();
        store_->Rewarded_Dialogue();
        Data_Utility::Total_Cash = 40;
    }

    ads_test::call_list calls_;
    ads_test::fake_admob admob_{calls_};
    ads_test::fake_chartboost chartboost_{calls_};
    ads_test::fake_vantra vantra_{calls_};
};

TEST_F(GarageAdRewardTest, AChartboostVideoWatchedToTheEndPaysTheGarageOnce) {
    chartboost_.rewarded = true;
    store_->Watch_Rewarded_Video();
    EXPECT_NE(std::find(calls_.begin(), calls_.end(), "chartboost.show_rewarded_video(Default)"),
              calls_.end());
    frames(30);
    // The reported amount does not set the payment: 5 here and 0 in the test of the vanished store
    // both pay 1000.
    chartboost_.complete("Default", 5);
    EXPECT_EQ(Data_Utility::Total_Cash, 1040);
    EXPECT_EQ(store_->Cash_text->value, "1040");
    EXPECT_FALSE(dialogue_->active_self());
    EXPECT_EQ(saved().t_C, 1040);
}

TEST_F(GarageAdRewardTest, ASkippedVantraVideoPaysNothingAndAFinishedOnePays) {
    vantra_.rewarded_ready = true;
    store_->Watch_Rewarded_Video();
    ASSERT_TRUE(vantra_.last_listener);
    // A skipped video leaves the dialogue open, so the player can try again from it.
    vantra_.last_listener(velmaro::vantra_show_result::skipped);
    EXPECT_EQ(Data_Utility::Total_Cash, 40);
    EXPECT_TRUE(dialogue_->active_self());

    vantra_.rewarded_ready = true;
    store_->Watch_Rewarded_Video();
    vantra_.last_listener(velmaro::vantra_show_result::finished);
    EXPECT_EQ(Data_Utility::Total_Cash, 1040);
    EXPECT_FALSE(dialogue_->active_self());
}

TEST_F(GarageAdRewardTest, AVideoReportedAfterTheStoreSceneIsGoneStillPays) {
    chartboost_.rewarded = true;
    store_->Watch_Rewarded_Video();
    // The payment must not need a living garage, so the checks below read just the static cash and
    // the save file.
    panel_->destroy();
    frames(2);
    chartboost_.complete("Default", 0);
    EXPECT_EQ(Data_Utility::Total_Cash, 1040);
    EXPECT_EQ(saved().t_C, 1040);
}

} // namespace
} // namespace garage_test
