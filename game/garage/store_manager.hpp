#pragma once

#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/routine.hpp"
#include "engine/ui.hpp"

#include <string>
#include <vector>

namespace velmaro {

// The garage screen of the "Store" scene: browsing and buying cars, its spec bars, the drift
// upgrade panel and the rewarded-cash dialogue. The fields are the scene's references; the
// operations without arguments are bound to the screen's buttons.
class Store_Manager : public engine::component {
public:
    using object_ref = engine::handle<engine::game_object>;
    using text_ref = engine::handle<engine::text>;
    using slider_ref = engine::handle<engine::slider>;
    using camera_ref = engine::handle<engine::camera>;

    // The garage that started last; rewarded cash goes to it.
    static engine::handle<Store_Manager> st_manager;

    std::vector<object_ref> PlayerObj;
    object_ref main_camera;
    object_ref Menu_Panel;
    object_ref level_panel;
    object_ref Start_Btn;
    object_ref Buy_Btn;
    object_ref drift_UpgradeObj;
    text_ref purchased_text;
    object_ref rewarded_Dialogue_Obj;
    text_ref Cash_text;
    text_ref DriftCash_text1;
    text_ref DriftCash_text2;
    object_ref Update_Drift_Btn;
    object_ref Next_Btn;
    object_ref Previous_Btn;
    std::vector<int> drift_Prices;
    text_ref Vehicle_Price_Text;
    text_ref loading_text_Video;
    std::vector<int> Vehicle_Prices;
    text_ref Not_Enough_Cash;
    object_ref Not_Enough_CashOnDialogue;
    slider_ref Drift_Slider;
    slider_ref Speed_Slider;
    slider_ref Brake_Slider;
    camera_ref mainCamera;
    camera_ref menuCamera;

    void start() override;
    // The back key closes the topmost layer: drift panel, rewarded dialogue, then the garage.
    void update() override;

    // Screen set-up and shared helpers.
    void Getplayer();
    void show_Cash();
    void Game_Object_Status(const object_ref& go, bool status);
    void set_loading_text(const text_ref& tex, const std::string& st);

    // Browsing (store_manager_browsing.cpp).
    void show_Specs();
    void enable_Objects();
    void Next_Vehicle();
    void Previous_Vehicle();

    // Buying cars and leaving the screen (store_manager_purchase.cpp).
    void Purchase_Vehicle();
    void Start_();
    void back_To_Menu();

    // Drift upgrades (store_manager_drift_upgrade.cpp).
    void Upgrade_Drift();
    void Close_Drift();
    void PurchaseDrift(int NO);
    void purchased_Drift(int Item_No);
    void Set_Text(const text_ref& txt, int price);
    void Purchased_Text(const object_ref& go, const std::string& str);
    void Show_DriftVal(float val);

    // Rewarded cash (store_manager_rewarded_cash.cpp).
    void Rewarded_Dialogue();
    void Rewarded_DialogueWithNotCash();
    void Close_Rewarded_Dialogue();
    void Watch_Rewarded_Video();
    // Pays for a watched video. Static because the video's end may be reported after this
    // garage's screen was unloaded: the cash is still paid and saved, and only the screen's
    // refresh is skipped. Reached from the ad facade through garage_reward_account.
    static void Grant_Rewarded();

private:
    engine::routine disable_NotText();
    engine::routine disable_Text();
    engine::routine loadingVideo_text();

    void follow_car(int car);
    bool car_owned(int car) const;
    void refresh_after_reward();
};

} // namespace velmaro
