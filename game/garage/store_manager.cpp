/*
 * Sets up the garage screen and holds the helpers its other operations share. Starting publishes
 * the screen in the static handle, registers the reward account and schedules Getplayer, which
 * fills in the cash, the current car, the browse buttons and the purchase state. After that the
 * screen reacts to its buttons and the back key. The car on show is Data_Utility::Current_Player,
 * shared with the rest of the game, so its range is tested before it is used as an index.
 */
#include "game/garage/store_manager.hpp"

#include "engine/world_services.hpp"
#include "game/ads/ads_integration.hpp"
#include "game/cameras/smooth_camera_2d.hpp"
#include "game/garage/garage_reward_account.hpp"
#include "game/progress/data_utility.hpp"

#include <string>

namespace velmaro {

engine::handle<Store_Manager> Store_Manager::st_manager;

namespace {

constexpr float getplayer_delay_seconds = 0.3f;

} // namespace

void Store_Manager::start() {
    st_manager = this;
    register_garage_reward_account(world());
    invoke("Getplayer", getplayer_delay_seconds, [this] { Getplayer(); });
    AdsIntegration::RemoveAdmobNative();
    AdsIntegration::ShowAdmobBannerTopLeft();
}

void Store_Manager::update() {
    if (!services().input().back_key_down()) {
        return;
    }
    // The tests form one chain, so a press closes a single layer: with both the panel and the
    // dialogue open, the first press closes the panel and the second the dialogue.
    if (drift_UpgradeObj && drift_UpgradeObj->active_in_hierarchy()) {
        Close_Drift();
    } else if (rewarded_Dialogue_Obj && rewarded_Dialogue_Obj->active_in_hierarchy()) {
        Close_Rewarded_Dialogue();
    } else if (object().active_in_hierarchy()) {
        back_To_Menu();
    }
}

void Store_Manager::Getplayer() {
    show_Cash();
    const int car = Data_Utility::Current_Player;
    // With an empty PlayerObj this is -1, so no car passes the range test and the error is logged.
    const int last = static_cast<int>(PlayerObj.size()) - 1;
    if (car >= 0 && car <= last) {
        Game_Object_Status(PlayerObj[static_cast<std::size_t>(car)], true);
        follow_car(car);
    } else {
        services().log().error("Store_Manager: Current_Player " + std::to_string(car) +
                               " has no car in PlayerObj");
    }
    Game_Object_Status(Previous_Btn, true);
    Game_Object_Status(Next_Btn, true);
    if (car == 0) {
        Game_Object_Status(Previous_Btn, false);
        Game_Object_Status(Next_Btn, true);
    } else if (car == last) {
        Game_Object_Status(Next_Btn, false);
        Game_Object_Status(Previous_Btn, true);
    }
    const bool owned = car_owned(car);
    Game_Object_Status(Start_Btn, owned);
    Game_Object_Status(Buy_Btn, !owned);
    show_Specs();
    enable_Objects();
}

void Store_Manager::show_Cash() {
    if (Cash_text) {
        Cash_text->value = std::to_string(Data_Utility::Total_Cash);
    }
}

void Store_Manager::Game_Object_Status(const object_ref& go, bool status) {
    if (!go) {
        services().log().error(" Refrence Missing! ");
        return;
    }
    go->set_active(status);
}

// Text sent to a hidden label is dropped, not kept until the label is shown.
void Store_Manager::set_loading_text(const text_ref& tex, const std::string& st) {
    if (tex && tex->object().active_in_hierarchy()) {
        tex->value = st;
    }
}

void Store_Manager::follow_car(int car) {
    if (!main_camera || car < 0 || car >= static_cast<int>(PlayerObj.size())) {
        return;
    }
    if (auto* follow = main_camera->get<SmoothCamera2D>()) {
        follow->target = PlayerObj[static_cast<std::size_t>(car)];
    }
}

// An index outside _Player counts as not owned, so callers can pass Current_Player unchecked.
bool Store_Manager::car_owned(int car) const {
    const auto& owned = Data_Utility::_Player;
    return car >= 0 && static_cast<std::size_t>(car) < owned.size() &&
           owned[static_cast<std::size_t>(car)] == 1;
}

} // namespace velmaro
