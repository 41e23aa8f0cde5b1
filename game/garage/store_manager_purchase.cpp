/*
 * Sells the current car and handles the two ways out of the garage, to the level panel and to the
 * menu. A purchase that the cash does not cover opens the rewarded-cash dialogue instead. One that
 * goes through changes cash and ownership, saves both together, and then updates the message, the
 * buttons and the price label by hand.
 */
#include "game/ads/ads_integration.hpp"
#include "game/garage/garage_progress.hpp"
#include "game/garage/store_manager.hpp"
#include "game/progress/data_utility.hpp"
#include "game/sound/play_sound.hpp"

#include <stdexcept>
#include <string>

namespace velmaro {

namespace {

constexpr const char* purchase_message_routine = "disable_NotText";
// The purchase message stays up while the counter, grown by 0.2 a frame, is below 4.
constexpr float purchase_message_step = 0.2f;
constexpr float purchase_message_bound = 4.0f;

} // namespace

void Store_Manager::Purchase_Vehicle() {
    const int car = Data_Utility::Current_Player;
    // Looked up first, so a car without a price throws before anything is changed.
    const int price = table_entry(Vehicle_Prices, car, "Vehicle_Prices");
    // Cash equal to the price is enough; the dialogue opens just when it is lower.
    if (Data_Utility::Total_Cash < price) {
        Rewarded_DialogueWithNotCash();
        return;
    }
    // Tested before the cash is taken, so a missing ownership entry cannot cost the player money.
    if (car < 0 || static_cast<std::size_t>(car) >= Data_Utility::_Player.size()) {
        throw std::out_of_range("Data_Utility._Player has no entry for car " + std::to_string(car));
    }
    change_cash(-price);
    Data_Utility::_Player[static_cast<std::size_t>(car)] = 1;
    const bool saved = save_and_reload_progress();
    if (Not_Enough_Cash) {
        Not_Enough_Cash->value = saved ? "Purchased Successfully" : unsaved_progress_notice();
    }
    start_routine(purchase_message_routine, disable_NotText());
    Game_Object_Status(Start_Btn, true);
    Game_Object_Status(Buy_Btn, false);
    Game_Object_Status(Update_Drift_Btn, true);
    if (Vehicle_Price_Text) {
        Vehicle_Price_Text->value.clear();
    }
    show_Cash();
}

engine::routine Store_Manager::disable_NotText() {
    float counter = 0.0f;
    counter += purchase_message_step;
    co_await engine::next_frame{};
    // The counter needs about 20 frames to reach 4 at 0.2 a frame.
    while (counter < purchase_message_bound) {
        counter += purchase_message_step;
        co_await engine::next_frame{};
    }
    // Tested again because the label may have gone during the frames waited.
    if (Not_Enough_Cash) {
        Not_Enough_Cash->value.clear();
    }
    // The first message routine to end clears the line for every purchase made meanwhile.
    stop_routine(purchase_message_routine);
}

void Store_Manager::Start_() {
    Game_Object_Status(level_panel, true);
    object().set_active(false);
    AdsIntegration::RemoveAdmobNative();
    AdsIntegration::ShowAdmobBannerTopLeft();
}

void Store_Manager::back_To_Menu() {
    Game_Object_Status(Menu_Panel, true);
    object().set_active(false);
    if (mainCamera) {
        mainCamera->set_enabled(false);
    }
    if (menuCamera) {
        menuCamera->set_enabled(true);
    }
    play_button_sound();
}

} // namespace velmaro
