/*
 * Checks browsing through the cars: which one is current, where the camera looks, which buttons,
 * price and spec bars show, and what reaches the save file. The current car and the owned drift
 * flags are static data, so a test sets them before open_garage when the opening display depends
 * on them. After that the previous and next calls move the current car, refresh the display and
 * save, even at either end of the row where the car does not change.
 */
#include "garage/garage_fixture.hpp"

#include <array>

namespace garage_test {
namespace {

using velmaro::Data_Utility;

class GarageBrowsingTest : public garage_fixture {};

TEST_F(GarageBrowsingTest, OpensOnTheCurrentCarAfterItsDelay) {
    frames(18);
    EXPECT_FALSE(store_->PlayerObj[0]->active_self()) << "set-up waits 0.3 s";
    // Set-up is still pending after 18 frames and done after 20; frame 19 is left open, so
    // rounding of the 0.3 s cannot upset the test.
    frames(2);
    EXPECT_TRUE(store_->PlayerObj[0]->active_self());
    EXPECT_EQ(velmaro::Store_Manager::st_manager.get(), store_);
    EXPECT_EQ(follow_->target.get(), store_->PlayerObj[0].get());
    EXPECT_EQ(store_->Cash_text->value, "0");
    EXPECT_FALSE(shown(store_->Previous_Btn));
    EXPECT_TRUE(shown(store_->Next_Btn));
    EXPECT_TRUE(shown(store_->Start_Btn));
    EXPECT_FALSE(shown(store_->Buy_Btn));
    EXPECT_TRUE(shown(store_->Update_Drift_Btn));
    EXPECT_EQ(store_->Vehicle_Price_Text->value, "");
    EXPECT_FLOAT_EQ(store_->Drift_Slider->value(), 0.2f);
    EXPECT_FLOAT_EQ(store_->Speed_Slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(store_->Brake_Slider->value(), 0.3f);
}

TEST_F(GarageBrowsingTest, PreviousAtTheFirstCarChangesNothingButRefreshesAndSaves) {
    open_garage();
    // A wrong bar value and a deleted save file make the refresh and the save visible, since the
    // current car itself does not change.
    store_->Speed_Slider->set_value(0.9f);
    std::filesystem::remove(save_path());
    store_->Previous_Vehicle();
    EXPECT_EQ(Data_Utility::Current_Player, 0);
    EXPECT_FALSE(shown(store_->Previous_Btn));
    EXPECT_TRUE(shown(store_->Next_Btn));
    EXPECT_FLOAT_EQ(store_->Speed_Slider->value(), 0.5f);
    ASSERT_TRUE(std::filesystem::exists(save_path()));
    EXPECT_EQ(saved().C_P, 0);
}

TEST_F(GarageBrowsingTest, NextAtTheLastCarChangesNothingButSaves) {
    Data_Utility::Current_Player = car_count - 1;
    open_garage();
    EXPECT_FALSE(shown(store_->Next_Btn));
    EXPECT_TRUE(shown(store_->Previous_Btn));
    EXPECT_TRUE(shown(store_->Buy_Btn));
    EXPECT_EQ(store_->Vehicle_Price_Text->value, "Price: 5000");
    std::filesystem::remove(save_path());
    store_->Next_Vehicle();
    EXPECT_EQ(Data_Utility::Current_Player, car_count - 1);
    EXPECT_FALSE(shown(store_->Next_Btn));
    EXPECT_TRUE(shown(store_->Previous_Btn));
    ASSERT_TRUE(std::filesystem::exists(save_path()));
    EXPECT_EQ(saved().C_P, car_count - 1);
}

TEST_F(GarageBrowsingTest, SpecBarsFollowTheCarAndItsDriftUpgrades) {
    struct bars {
        float drift, speed, brake;
    };
    // Car 1 owns drift level 1, car 2 only level 2, car 3 both, car 4 level 1.
    for (int flag : {4, 8, 10, 11, 13}) {
        // Flags lie three to a car at 3 * car + level: car 2 with level 2 is 3 * 2 + 2 = 8, and
        // car 4 with level 1 is 3 * 4 + 1 = 13.
        Data_Utility::_PlayerDrift[static_cast<std::size_t>(flag)] = 1;
    }
    open_garage();
    // Drift reads 0.2 with no upgrade, 0.6 with level 1 and 1.0 with level 2, whether or not level
    // 1 is owned as well; speed and brake differ by car.
    const std::array<bars, car_count> expected = {{
        {0.2f, 0.5f, 0.3f},
        {0.6f, 0.6f, 0.4f},
        {1.0f, 0.7f, 0.5f},
        {1.0f, 0.75f, 0.65f},
        {0.6f, 0.9f, 0.85f},
        {0.2f, 1.0f, 0.95f}, // the Velmaro Apex, the best of the six
    }};
    for (int car = 0; car < car_count; ++car) {
        SCOPED_TRACE("car " + std::to_string(car));
        EXPECT_EQ(Data_Utility::Current_Player, car);
        EXPECT_FLOAT_EQ(store_->Drift_Slider->value(), expected[car].drift);
        EXPECT_FLOAT_EQ(store_->Speed_Slider->value(), expected[car].speed);
        EXPECT_FLOAT_EQ(store_->Brake_Slider->value(), expected[car].brake);
        EXPECT_EQ(follow_->target.get(), store_->PlayerObj[car].get());
        EXPECT_EQ(shown(store_->Previous_Btn), car != 0);
        EXPECT_EQ(shown(store_->Next_Btn), car != car_count - 1);
        // Called at the end of the pass, so pass N sees car N; the call in the last pass stays on
        // the last car.
        store_->Next_Vehicle();
    }
}

TEST_F(GarageBrowsingTest, ACarNotOwnedOffersItsPriceAndStaysCurrentInTheSave) {
    open_garage();
    store_->Next_Vehicle();
    EXPECT_EQ(Data_Utility::Current_Player, 1);
    EXPECT_FALSE(shown(store_->Start_Btn));
    EXPECT_TRUE(shown(store_->Buy_Btn));
    EXPECT_FALSE(shown(store_->Update_Drift_Btn));
    EXPECT_EQ(store_->Vehicle_Price_Text->value, "Price: 1000");
    // Browsing moves the camera only; the car objects stay as they were.
    EXPECT_EQ(follow_->target.get(), store_->PlayerObj[1].get());
    EXPECT_FALSE(store_->PlayerObj[1]->active_self());

    store_->back_To_Menu();
    EXPECT_TRUE(menu_panel_->active_self());
    EXPECT_FALSE(panel_->active_self());
    EXPECT_FALSE(garage_cam_->enabled());
    EXPECT_TRUE(menu_cam_->enabled());
    // A car that was merely looked at is saved as the current one, without being bought.
    EXPECT_EQ(saved().C_P, 1);

    // The call still works on the closed garage, and going back to the owned car 0 brings the
    // start button back and clears the price.
    store_->Previous_Vehicle();
    EXPECT_TRUE(shown(store_->Start_Btn));
    EXPECT_FALSE(shown(store_->Buy_Btn));
    EXPECT_EQ(store_->Vehicle_Price_Text->value, "");
}

TEST_F(GarageBrowsingTest, StartOpensTheLevelSelect) {
    open_garage();
    store_->Start_();
    EXPECT_TRUE(level_panel_->active_self());
    EXPECT_FALSE(panel_->active_self());
}

TEST_F(GarageBrowsingTest, AMissingButtonIsLoggedAndSkipped) {
    // Cleared before the opening, whose set-up then meets the missing button; the start button
    // must still be shown afterwards.
    store_->Previous_Btn = nullptr;
    open_garage();
    EXPECT_EQ(w_.log().count(" Refrence Missing! ", engine::log_level::error), 2);
    EXPECT_TRUE(shown(store_->Start_Btn));
}

} // namespace
} // namespace garage_test
