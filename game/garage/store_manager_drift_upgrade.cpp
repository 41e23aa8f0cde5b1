/*
 * Runs the drift upgrade panel: it shows the prices of the current car's two levels, sells them
 * and displays short messages. A button press enters through PurchaseDrift, which passes levels 1
 * and 2 to purchased_Drift; that method either selects an owned level or buys it. Whichever way it
 * ends, the spec bars, the saved progress and the cash display are refreshed. Messages go through
 * Purchased_Text, which starts the routine that clears them.
 */
#include "engine/world_services.hpp"
#include "game/garage/garage_progress.hpp"
#include "game/garage/store_manager.hpp"
#include "game/progress/data_utility.hpp"

#include <string>

namespace velmaro {

namespace {

constexpr const char* message_routine = "disable_Text";
// The drift message stays up while the counter, grown by 0.2 a frame, is below 5.
constexpr float message_step = 0.2f;
constexpr float message_bound = 5.0f;
// Cars whose drift prices the panel shows: drift_Prices holds two entries for each.
constexpr int drift_priced_cars = 6;
constexpr int drift_levels_per_car = 2;

// Levels count from 1 and the table from 0, hence the - 1: level 2 of car 3 is entry 2 * 3 + 2 - 1
// = 7. The ownership flags use a different layout with three entries per car, so the two indexes
// are not interchangeable.
int drift_price(const std::vector<int>& prices, int car, int level) {
    return table_entry(prices, drift_levels_per_car * car + level - 1, "drift_Prices");
}

} // namespace

void Store_Manager::Upgrade_Drift() {
    Game_Object_Status(drift_UpgradeObj, true);
    const int car = Data_Utility::Current_Player;
    if (car < 0 || car >= drift_priced_cars) {
        return;
    }
    // An owned level is passed on as price 0, which Set_Text turns into "Owned"; its entry in
    // drift_Prices is then not read.
    Set_Text(DriftCash_text1, drift_level_owned(car, 1) ? 0 : drift_price(drift_Prices, car, 1));
    Set_Text(DriftCash_text2, drift_level_owned(car, 2) ? 0 : drift_price(drift_Prices, car, 2));
}

void Store_Manager::Close_Drift() {
    Game_Object_Status(drift_UpgradeObj, false);
}

void Store_Manager::PurchaseDrift(int NO) {
    if (NO == 1 || NO == 2) {
        purchased_Drift(NO);
    } else if (NO == 0) {
        services().log().error("Alert! Purchse Value Should Be 1 or 2");
        Data_Utility::PlayerCurrentDrift = 0;
    }
}

void Store_Manager::purchased_Drift(int Item_No) {
    const int car = Data_Utility::Current_Player;
    if (car < 0 || static_cast<std::size_t>(car) >= Data_Utility::_Player.size() ||
        (Item_No != 1 && Item_No != 2)) {
        return;
    }
    if (drift_level_owned(car, Item_No)) {
        // Pressing the button of a level already owned selects it without charging again.
        Data_Utility::PlayerCurrentDrift = Item_No;
        Purchased_Text(nullptr, "Already Purchased");
    } else {
        const int price = drift_price(drift_Prices, car, Item_No);
        if (Data_Utility::Total_Cash < price) {
            Purchased_Text(nullptr, "Not Enough Cash!");
        } else {
            // The flag is set before the cash is taken, because marking throws when _PlayerDrift
            // is too short; in this order the player is not charged for a level that could not be
            // recorded.
            mark_drift_level_owned(car, Item_No);
            change_cash(-price);
            Data_Utility::PlayerCurrentDrift = Item_No;
            Purchased_Text(nullptr, "Purchased Successfully");
            const text_ref& label = Item_No == 1 ? DriftCash_text1 : DriftCash_text2;
            if (label) {
                // The label stays blank for now; "Owned" appears when Upgrade_Drift fills the
                // panel again.
                label->value.clear();
            }
        }
    }
    show_Specs();
    // The check comes after the purchase message, so a failed save replaces that text with the
    // notice.
    if (!save_and_reload_progress()) {
        Purchased_Text(nullptr, unsaved_progress_notice());
    }
    show_Cash();
}

void Store_Manager::Set_Text(const text_ref& txt, int price) {
    if (!txt) {
        services().log().message(" Refrence Missing!");
        return;
    }
    txt->value = price == 0 ? std::string("Owned") : std::to_string(price);
}

void Store_Manager::Purchased_Text(const object_ref& /*go*/, const std::string& str) {
    if (!purchased_text) {
        return;
    }
    purchased_text->value = str;
    start_routine(message_routine, disable_Text());
}

void Store_Manager::Show_DriftVal(float val) {
    if (Drift_Slider) {
        Drift_Slider->set_value(val);
    }
}

engine::routine Store_Manager::disable_Text() {
    float counter = 0.0f;
    counter += message_step;
    co_await engine::next_frame{};
    // At 0.2 a frame the counter needs about 25 frames to reach 5, so the time on screen depends
    // on the frame rate.
    while (counter < message_bound) {
        counter += message_step;
        co_await engine::next_frame{};
    }
    // Clearing the line starts one more message routine; stopping them all ends it too.
    Purchased_Text(nullptr, "");
    stop_routine(message_routine);
}

} // namespace velmaro
