/*
 * Steps through the garage's cars and brings the screen in line with the one selected.
 * Next_Vehicle and Previous_Vehicle change the shared Current_Player, then move the camera, the
 * browse buttons and the purchase state along with it. The spec bars and the save follow in either
 * case, even when the selection was already at the end of the row.
 */
#include "game/garage/garage_progress.hpp"
#include "game/garage/store_manager.hpp"
#include "game/progress/data_utility.hpp"

#include <array>
#include <string>

namespace velmaro {

namespace {

struct fixed_specs {
    float speed;
    float brake;
};

// Speed and brake bars of the cars whose specs the garage knows, by car index; the last, the
// Velmaro Apex, is the best of the six.
constexpr std::array<fixed_specs, 6> car_specs = {{
    {0.5f, 0.3f},
    {0.6f, 0.4f},
    {0.7f, 0.5f},
    {0.75f, 0.65f},
    {0.9f, 0.85f},
    {1.0f, 0.95f},
}};

constexpr float drift_bar_level_2 = 1.0f;
constexpr float drift_bar_level_1 = 0.6f;
constexpr float drift_bar_stock = 0.2f;

// Unlike a missing button, which Game_Object_Status just logs, a missing bar throws and names the
// field to set in the scene.
void set_bar(const Store_Manager::slider_ref& bar, const char* field, float value) {
    if (!bar) {
        throw engine::missing_reference_error(std::string("Store_Manager.") + field +
                                              " is not set");
    }
    bar->set_value(value);
}

} // namespace

void Store_Manager::show_Specs() {
    const int car = Data_Utility::Current_Player;
    // An index outside the spec table leaves all three bars as they were.
    if (car < 0 || car >= static_cast<int>(car_specs.size())) {
        return;
    }
    // Level 2 is tested first, so a car with both flags shows 1.0, not 0.6.
    const float drift = drift_level_owned(car, 2)   ? drift_bar_level_2
                        : drift_level_owned(car, 1) ? drift_bar_level_1
                                                    : drift_bar_stock;
    const fixed_specs& specs = car_specs[static_cast<std::size_t>(car)];
    set_bar(Drift_Slider, "Drift_Slider", drift);
    set_bar(Speed_Slider, "Speed_Slider", specs.speed);
    set_bar(Brake_Slider, "Brake_Slider", specs.brake);
}

void Store_Manager::enable_Objects() {
    const int car = Data_Utility::Current_Player;
    const bool owned = car_owned(car);
    Game_Object_Status(Update_Drift_Btn, owned);
    Game_Object_Status(Start_Btn, owned);
    Game_Object_Status(Buy_Btn, !owned);
    if (Vehicle_Price_Text) {
        // The price is looked up just for a car not yet owned, so a Vehicle_Prices table that is
        // too short throws there and not for owned cars.
        Vehicle_Price_Text->value =
            owned ? std::string()
                  : "Price: " + std::to_string(table_entry(Vehicle_Prices, car, "Vehicle_Prices"));
    }
}

void Store_Manager::Next_Vehicle() {
    const int last = static_cast<int>(PlayerObj.size()) - 1;
    if (Data_Utility::Current_Player < last) {
        const int car = ++Data_Utility::Current_Player;
        Game_Object_Status(Previous_Btn, true);
        // With four cars last is 3: moving from car 2 to car 3 hides the button, and
        // Previous_Vehicle shows it again.
        Game_Object_Status(Next_Btn, car != last);
        follow_car(car);
        enable_Objects();
    }
    show_Specs();
    save_and_reload_progress();
}

void Store_Manager::Previous_Vehicle() {
    if (Data_Utility::Current_Player > 0) {
        const int car = --Data_Utility::Current_Player;
        follow_car(car);
        Game_Object_Status(Previous_Btn, car != 0);
        Game_Object_Status(Next_Btn, true);
        enable_Objects();
    }
    show_Specs();
    save_and_reload_progress();
}

} // namespace velmaro
