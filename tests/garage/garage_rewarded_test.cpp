#include "game/ads/ads_integration.hpp"
#include "game/ads/reward_target.hpp"
#include "garage/garage_fixture.hpp"

#include <cstdint>
#include <limits>
#include <string>

namespace garage_test {
namespace {

using velmaro::AdsIntegration;
using velmaro::Data_Utility;

// What the progress line reads after step n of a watch request.
std::string line_after_step(int n) {
    if (n >= 81) {
        return "";
    }
    if (n >= 61) {
        return "Video Not Found!";
    }
    const int dots = ((n - 1) / 5) % 4;
    return "Loading" + std::string(static_cast<std::size_t>(dots), '.');
}

// The rewarded-cash dialogue open in the garage; no ad network has a video.
class GarageRewardedTest : public garage_fixture {
protected:
    void SetUp() override {
        garage_fixture::SetUp();
        open_garage();
        store_->Rewarded_Dialogue();
    }

    const std::string& line() const { return store_->loading_text_Video->value; }
};

TEST_F(GarageRewardedTest, ProgressLineRunsSteps1To87ThenEnds) {
    store_->Watch_Rewarded_Video();
    for (int step = 1; step <= 87; ++step) {
        if (step > 1) {
            w_.run_frame();
        }
        // Steps without an entry write nothing: a text put in after step 3 stays to step 5.
        const std::string expected = step == 4 || step == 5 ? "marker" : line_after_step(step);
        ASSERT_EQ(line(), expected) << "step " << step;
        if (step == 3) {
            store_->loading_text_Video->value = "marker";
        }
    }
    EXPECT_TRUE(store_->is_routine_running("loadingVideo_text"));
    w_.run_frame();
    EXPECT_FALSE(store_->is_routine_running("loadingVideo_text"));
    EXPECT_TRUE(dialogue_->active_self()) << "no video: the dialogue stays open";
}

TEST_F(GarageRewardedTest, WatchingAgainRestartsTheLineWithOneRoutine) {
    store_->Watch_Rewarded_Video();
    frames(32); // step 33
    EXPECT_EQ(line(), "Loading..");
    store_->Watch_Rewarded_Video();
    EXPECT_EQ(line(), "Loading");
    // At the new line's step 4 the old one would be at step 36 and write "Loading...".
    frames(3);
    EXPECT_EQ(line(), "Loading");
    frames(2);
    EXPECT_EQ(line(), "Loading.");
}

TEST_F(GarageRewardedTest, ACompletedVideoPays1000OnceAndClosesTheDialogue) {
    Data_Utility::Total_Cash = 250;
    store_->Watch_Rewarded_Video();
    frames(9);
    AdsIntegration::GiveRewardAll();
    EXPECT_EQ(Data_Utility::Total_Cash, 1250);
    EXPECT_EQ(saved().t_C, 1250);
    EXPECT_EQ(store_->Cash_text->value, "1250");
    EXPECT_EQ(line(), "");
    EXPECT_FALSE(dialogue_->active_self());
    EXPECT_FALSE(store_->is_routine_running("loadingVideo_text"));
    frames(60);
    EXPECT_EQ(Data_Utility::Total_Cash, 1250);
    EXPECT_EQ(line(), "");
}

TEST_F(GarageRewardedTest, ARewardAfterTheGarageIsGoneStillPaysAndSaves) {
    Data_Utility::Total_Cash = 10;
    panel_->destroy();
    w_.run_frame();
    EXPECT_FALSE(velmaro::Store_Manager::st_manager);
    AdsIntegration::GiveRewardAll();
    EXPECT_EQ(Data_Utility::Total_Cash, 1010);
    EXPECT_EQ(saved().t_C, 1010);
}

TEST_F(GarageRewardedTest, ARewardNearTheCashLimitStopsThere) {
    constexpr int most = std::numeric_limits<std::int32_t>::max();
    Data_Utility::Total_Cash = most - 10;
    store_->Watch_Rewarded_Video();
    AdsIntegration::GiveRewardAll();
    EXPECT_EQ(Data_Utility::Total_Cash, most);
    EXPECT_EQ(saved().t_C, most);
}

TEST_F(GarageRewardedTest, ClosingTheDialogueStopsTheLine) {
    store_->Watch_Rewarded_Video();
    frames(4);
    store_->Close_Rewarded_Dialogue();
    EXPECT_FALSE(dialogue_->active_self());
    EXPECT_FALSE(notice_->active_self());
    EXPECT_FALSE(store_->is_routine_running("loadingVideo_text"));
    // The line sits in the dialogue, hidden before it is cleared: it keeps its last text
    // until the dialogue opens with the notice, which clears it once shown.
    EXPECT_EQ(line(), "Loading");
    frames(10);
    EXPECT_EQ(line(), "Loading");
    store_->Rewarded_DialogueWithNotCash();
    EXPECT_EQ(line(), "");
}

TEST(GarageRewardBeforeAnyGarage, PaysNothing) {
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    w.create("Data Utility").add<Data_Utility>();
    velmaro::reward_target::current.reset();
    AdsIntegration::GiveRewardAll();
    EXPECT_EQ(Data_Utility::Total_Cash, 0);
}

} // namespace
} // namespace garage_test
