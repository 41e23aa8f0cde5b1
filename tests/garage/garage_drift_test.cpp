/*
 * Checks buying and selecting drift upgrades: the payment, the owned flag, the selected level, the
 * labels, the message and the save. Upgrade_Drift opens the panel and fills the price labels;
 * PurchaseDrift takes level 1 or 2 and buys it, selects it when it is already owned, or refuses
 * it. Ownership is kept per car, while PlayerCurrentDrift is a single value shared by all cars.
 * Messages are cleared by a delayed routine, so the tests on them count frames.
 */
#include "garage/garage_fixture.hpp"

namespace garage_test {
namespace {

using velmaro::Data_Utility;

// The drift panel open on car 0 (level 1 costs 100, level 2 costs 200).
class GarageDriftTest : public garage_fixture {
protected:
    void SetUp() override {
        garage_fixture::SetUp();
        open_garage();
        store_->Upgrade_Drift();
    }

    const std::string& message() const { return store_->purchased_text->value; }
};

TEST_F(GarageDriftTest, PanelShowsPricesAndOwnedLevels) {
    EXPECT_TRUE(drift_panel_->active_self());
    EXPECT_EQ(store_->DriftCash_text1->value, "100");
    EXPECT_EQ(store_->DriftCash_text2->value, "200");
    Data_Utility::_PlayerDrift[1] = 1;
    // Setting the flag does not touch the label; opening the panel again is what turns "100" into
    // "Owned".
    store_->Upgrade_Drift();
    EXPECT_EQ(store_->DriftCash_text1->value, "Owned");
    EXPECT_EQ(store_->DriftCash_text2->value, "200");
    store_->Close_Drift();
    EXPECT_FALSE(drift_panel_->active_self());
}

TEST_F(GarageDriftTest, Level2CanBeBoughtWithoutLevel1) {
    Data_Utility::Total_Cash = 500;
    store_->PurchaseDrift(2);
    EXPECT_EQ(Data_Utility::Total_Cash, 300);
    EXPECT_EQ(Data_Utility::_PlayerDrift[2], 1);
    EXPECT_EQ(Data_Utility::_PlayerDrift[1], 0);
    EXPECT_EQ(Data_Utility::PlayerCurrentDrift, 2);
    EXPECT_EQ(message(), "Purchased Successfully");
    // Right after a purchase the label is emptied and does not yet read "Owned".
    EXPECT_EQ(store_->DriftCash_text2->value, "");
    EXPECT_EQ(store_->DriftCash_text1->value, "100");
    EXPECT_FLOAT_EQ(store_->Drift_Slider->value(), 1.0f);
    EXPECT_EQ(store_->Cash_text->value, "300");
    const velmaro::player_data file = saved();
    EXPECT_EQ(file.PD[2], 1);
    EXPECT_EQ(file.PCD, 2);
    EXPECT_EQ(file.t_C, 300);
}

TEST_F(GarageDriftTest, CashEqualToThePriceIsEnough) {
    // Exactly the price of level 1, the lowest cash that still buys it.
    Data_Utility::Total_Cash = 100;
    store_->PurchaseDrift(1);
    EXPECT_EQ(Data_Utility::Total_Cash, 0);
    EXPECT_EQ(Data_Utility::_PlayerDrift[1], 1);
    EXPECT_FLOAT_EQ(store_->Drift_Slider->value(), 0.6f);
}

TEST_F(GarageDriftTest, TappingAnOwnedLevelSelectsItWithoutPaying) {
    Data_Utility::_PlayerDrift[1] = 1;
    Data_Utility::Total_Cash = 700;
    // A marker text shows that selecting an owned level leaves its price label alone.
    store_->DriftCash_text1->value = "label";
    store_->PurchaseDrift(1);
    EXPECT_EQ(message(), "Already Purchased");
    EXPECT_EQ(Data_Utility::PlayerCurrentDrift, 1);
    EXPECT_EQ(Data_Utility::Total_Cash, 700);
    EXPECT_EQ(store_->DriftCash_text1->value, "label");
    EXPECT_EQ(saved().PCD, 1);
}

TEST_F(GarageDriftTest, NotEnoughCashChangesNothingButStillSaves) {
    // One less than the 200 asked. The save file is removed so that the save after a refusal can
    // be seen.
    Data_Utility::Total_Cash = 199;
    std::filesystem::remove(save_path());
    store_->PurchaseDrift(2);
    EXPECT_EQ(message(), "Not Enough Cash!");
    EXPECT_EQ(Data_Utility::Total_Cash, 199);
    EXPECT_EQ(Data_Utility::_PlayerDrift[2], 0);
    EXPECT_EQ(Data_Utility::PlayerCurrentDrift, 0);
    EXPECT_EQ(store_->DriftCash_text2->value, "200");
    // A refusal shows its message but does not open the reward dialogue by itself.
    EXPECT_FALSE(dialogue_->active_self());
    ASSERT_TRUE(std::filesystem::exists(save_path()));
    EXPECT_EQ(saved().t_C, 199);
}

TEST_F(GarageDriftTest, MessageIsClearedOnThe26thFrame) {
    store_->PurchaseDrift(2);
    frames(25);
    EXPECT_EQ(message(), "Not Enough Cash!");
    w_.run_frame();
    EXPECT_EQ(message(), "");
}

TEST_F(GarageDriftTest, ASecondMessageIsClearedWithTheFirst) {
    store_->PurchaseDrift(2);
    frames(10);
    Data_Utility::_PlayerDrift[1] = 1;
    store_->PurchaseDrift(1);
    EXPECT_EQ(message(), "Already Purchased");
    // 10 + 15 = 25 frames since the first message, the last frame before its clearing, which takes
    // the second message after just 16 frames of its own.
    frames(15);
    EXPECT_EQ(message(), "Already Purchased");
    w_.run_frame();
    EXPECT_EQ(message(), "") << "26th frame after the first message";
    // Every message routine ended, including the one the clearing started.
    store_->purchased_text->value = "marker";
    // A clearing timed from the second message would fall 10 frames after the first one, so 30
    // frames are enough to catch it wiping the marker.
    frames(30);
    EXPECT_EQ(message(), "marker");
}

TEST_F(GarageDriftTest, APriceOf0ReadsOwnedAndCostsNothing) {
    store_->drift_Prices[0] = 0;
    store_->Upgrade_Drift();
    EXPECT_EQ(store_->DriftCash_text1->value, "Owned");
    // The label goes by the price as well as the flag: it reads "Owned" although the level must
    // still be bought.
    EXPECT_EQ(Data_Utility::_PlayerDrift[1], 0);
    Data_Utility::Total_Cash = 50;
    store_->PurchaseDrift(1);
    EXPECT_EQ(message(), "Purchased Successfully");
    EXPECT_EQ(Data_Utility::Total_Cash, 50);
    EXPECT_EQ(Data_Utility::_PlayerDrift[1], 1);
}

TEST_F(GarageDriftTest, AWrongParameterResetsOrIsIgnored) {
    Data_Utility::PlayerCurrentDrift = 2;
    Data_Utility::Total_Cash = 1000;
    std::filesystem::remove(save_path());
    // 0 logs the error and resets the selected level, and it returns without saving.
    store_->PurchaseDrift(0);
    EXPECT_EQ(w_.log().count("Alert! Purchse Value Should Be 1 or 2", engine::log_level::error), 1);
    EXPECT_EQ(Data_Utility::PlayerCurrentDrift, 0);
    EXPECT_FALSE(std::filesystem::exists(save_path())) << "nothing is saved";
    // Set to 1 again, so that a reset by the next call would show; 3 changes nothing.
    Data_Utility::PlayerCurrentDrift = 1;
    store_->PurchaseDrift(3);
    EXPECT_EQ(Data_Utility::PlayerCurrentDrift, 1);
    EXPECT_EQ(Data_Utility::Total_Cash, 1000);
    EXPECT_EQ(message(), "");
    EXPECT_FALSE(std::filesystem::exists(save_path()));
}

TEST_F(GarageDriftTest, TheDriftLevelStaysWhenAnotherCarIsShown) {
    Data_Utility::Total_Cash = 1000;
    store_->PurchaseDrift(1);
    store_->Next_Vehicle();
    // The selection made on car 0 is kept, while the bar shows what car 1 owns.
    EXPECT_EQ(Data_Utility::PlayerCurrentDrift, 1);
    EXPECT_FLOAT_EQ(store_->Drift_Slider->value(), 0.2f) << "car 1 owns no upgrade";
    store_->Upgrade_Drift();
    EXPECT_EQ(store_->DriftCash_text1->value, "300");
    EXPECT_EQ(store_->DriftCash_text2->value, "400");
}

TEST_F(GarageDriftTest, CarsPastThePriceTableKeepTheirLabels) {
    store_->DriftCash_text1->value = "one";
    store_->DriftCash_text2->value = "two";
    // The cars run from 0 to 5, so 6 is the first index past them; the panel opens all the same,
    // without new label texts.
    Data_Utility::Current_Player = 6;
    store_->Upgrade_Drift();
    EXPECT_TRUE(drift_panel_->active_self());
    EXPECT_EQ(store_->DriftCash_text1->value, "one");
    EXPECT_EQ(store_->DriftCash_text2->value, "two");
}

TEST_F(GarageDriftTest, AMissingPriceLabelIsLoggedAsAMessage) {
    store_->DriftCash_text2 = nullptr;
    store_->Upgrade_Drift();
    // Logged at message level, where a missing browsing button is an error; the other label is
    // still filled.
    EXPECT_EQ(w_.log().count(" Refrence Missing!", engine::log_level::message), 1);
    EXPECT_EQ(store_->DriftCash_text1->value, "100");
}

} // namespace
} // namespace garage_test
