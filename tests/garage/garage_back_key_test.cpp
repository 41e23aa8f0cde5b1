/*
 * Opens the reward dialogue and the drift panel over the garage and checks that each back key
 * press closes one layer, ending at the menu.
 */
#include "garage/garage_fixture.hpp"

namespace garage_test {
namespace {

class GarageBackKeyTest : public garage_fixture {};

TEST_F(GarageBackKeyTest, ClosesTheDriftPanelThenTheDialogueThenTheGarage) {
    open_garage();
    store_->Rewarded_Dialogue();
    store_->Upgrade_Drift();
    store_->Watch_Rewarded_Video();

    press_back();
    EXPECT_FALSE(drift_panel_->active_self());
    EXPECT_TRUE(dialogue_->active_self());
    EXPECT_TRUE(panel_->active_self());

    press_back();
    EXPECT_FALSE(dialogue_->active_self());
    EXPECT_FALSE(store_->is_routine_running("loadingVideo_text"));
    EXPECT_TRUE(panel_->active_self());
    EXPECT_FALSE(menu_panel_->active_self());

    press_back();
    EXPECT_FALSE(panel_->active_self());
    EXPECT_TRUE(menu_panel_->active_self());
    EXPECT_FALSE(garage_cam_->enabled());
    EXPECT_TRUE(menu_cam_->enabled());

    // The hidden garage no longer answers the key.
    menu_panel_->set_active(false);
    // The menu was hidden by hand first, because a garage that still answered would show it again
    // and so be noticed.
    press_back();
    EXPECT_FALSE(menu_panel_->active_self());
}

} // namespace
} // namespace garage_test
