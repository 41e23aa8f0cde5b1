/*
 * Checks buying a car at the edges of the price and the life of the message that follows. Each
 * test starts on car 1, which costs 1000 and is not owned, and sets its own cash before calling
 * Purchase_Vehicle. The call is made between frames, so the frame counts start with the first
 * frame run after it.
 */
#include "garage/garage_fixture.hpp"

namespace garage_test {
namespace {

using velmaro::Data_Utility;

class GaragePurchaseTest : public garage_fixture {
protected:
    void SetUp() override {
        garage_fixture::SetUp();
        open_garage();
        store_->Next_Vehicle(); // car 1, price 1000, not owned
    }
};

TEST_F(GaragePurchaseTest, CashEqualToThePriceBuysTheCar) {
    Data_Utility::Total_Cash = 1000;
    // Cash equal to the price is enough: 1000 - 1000 leaves 0, and both memory and the save file
    // must show it.
    store_->Purchase_Vehicle();
    EXPECT_EQ(Data_Utility::Total_Cash, 0);
    EXPECT_EQ(Data_Utility::_Player[1], 1);
    EXPECT_EQ(saved()._p[1], 1);
    EXPECT_EQ(saved().t_C, 0);
    EXPECT_EQ(store_->Cash_text->value, "0");
    EXPECT_EQ(store_->Not_Enough_Cash->value, "Purchased Successfully");
    EXPECT_TRUE(shown(store_->Start_Btn));
    EXPECT_FALSE(shown(store_->Buy_Btn));
    EXPECT_TRUE(shown(store_->Update_Drift_Btn));
    EXPECT_EQ(store_->Vehicle_Price_Text->value, "");
    EXPECT_FALSE(dialogue_->active_self());
}

TEST_F(GaragePurchaseTest, OneShortOpensTheRewardedDialogueWithItsNotice) {
    Data_Utility::Total_Cash = 999;
    // Leaves an old progress text behind, to show that opening the dialogue with its notice clears
    // it.
    store_->loading_text_Video->value = "Loading..";
    store_->Purchase_Vehicle();
    EXPECT_TRUE(dialogue_->active_self());
    EXPECT_TRUE(notice_->active_self());
    EXPECT_EQ(store_->loading_text_Video->value, "");
    EXPECT_EQ(Data_Utility::Total_Cash, 999);
    EXPECT_EQ(Data_Utility::_Player[1], 0);
    EXPECT_EQ(store_->Not_Enough_Cash->value, "");
    EXPECT_TRUE(shown(store_->Buy_Btn));
}

TEST_F(GaragePurchaseTest, TheDialogueOpenedByHandHidesTheNotice) {
    Data_Utility::Total_Cash = 0;
    store_->Purchase_Vehicle();
    store_->Close_Rewarded_Dialogue();
    EXPECT_FALSE(dialogue_->active_self());
    // Switched on by hand so that the next call has to hide the notice itself; closing the
    // dialogue may already have done so.
    notice_->set_active(true);
    store_->Rewarded_Dialogue();
    EXPECT_TRUE(dialogue_->active_self());
    EXPECT_FALSE(notice_->active_self());
}

TEST_F(GaragePurchaseTest, PurchaseMessageIsClearedOnThe20thFrame) {
    Data_Utility::Total_Cash = 1000;
    store_->Purchase_Vehicle();
    frames(19);
    EXPECT_EQ(store_->Not_Enough_Cash->value, "Purchased Successfully");
    w_.run_frame();
    EXPECT_EQ(store_->Not_Enough_Cash->value, "");
}

TEST_F(GaragePurchaseTest, TwoPurchasesWithin20FramesAreClearedTogether) {
    // Exactly enough for car 1 at 1000 and car 2 at 2000.
    Data_Utility::Total_Cash = 3000;
    store_->Purchase_Vehicle();
    frames(7);
    store_->Next_Vehicle();
    store_->Purchase_Vehicle();
    EXPECT_EQ(Data_Utility::Total_Cash, 0);
    // 7 + 12 = 19 frames since the first purchase, but just 12 since the second.
    frames(12);
    EXPECT_EQ(store_->Not_Enough_Cash->value, "Purchased Successfully");
    w_.run_frame();
    EXPECT_EQ(store_->Not_Enough_Cash->value, "") << "20th frame after the first purchase";
    // The second purchase's routine was stopped with the first: nothing clears the line later.
    store_->Not_Enough_Cash->value = "marker";
    // A separate timer for the second purchase would end on frame 27 (7 + 20). These ten frames
    // reach frame 30, so it would have wiped the marker by then.
    frames(10);
    EXPECT_EQ(store_->Not_Enough_Cash->value, "marker");
}

} // namespace
} // namespace garage_test
