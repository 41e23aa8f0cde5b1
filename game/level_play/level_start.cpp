/*
 * Takes the level from scene start to driving. start hides the dialogues and schedules two delayed
 * calls: enable_car instantiates the chosen car and sets its top speed, then find_player_car
 * caches its controller, starts count_down and applies the steering values. count_down freezes the
 * car's body, and Tap_ToContinue releases it, starts the lap clock and switches on the engines.
 */
#include "engine/platform.hpp"
#include "engine/rigid_body.hpp"
#include "engine/world.hpp"
#include "game/ads/ads_integration.hpp"
#include "game/level_play/car_parts.hpp"
#include "game/level_play/drift_steering.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/progress/data_utility.hpp"

#include <array>
#include <string_view>

namespace velmaro {

namespace {

// Seconds after start. The second delay must stay the longer one: find_player_car dereferences the
// current_car that enable_car sets.
constexpr float enable_car_delay = 0.1f;
constexpr float find_player_car_delay = 0.22f;

// Per-level top speed (km/h) of the first two cars; other scenes and cars keep the template's.
struct top_speed_entry {
    std::string_view scene;
    int car;
    float kmh;
};
constexpr std::array<top_speed_entry, 6> top_speed_table{{
    {"Level1", 0, 150.0f},
    {"Level2", 0, 130.0f},
    {"Level3", 0, 90.0f},
    {"Level3", 1, 140.0f},
    {"Level4", 0, 80.0f},
    {"Level4", 1, 120.0f},
}};

// Levels whose objective caption is cleared.
constexpr std::array<std::string_view, 6> captionless_levels{"Level1", "Level2", "Level3",
                                                             "Level4", "Level5", "Level6"};

} // namespace

// Skips an empty handle, so objects that a scene may leave unset go through here instead of a
// direct set_active.
void Game_Manager::object_status(const object_ref& obj, bool status) {
    if (obj) {
        obj->set_active(status);
    }
}

void Game_Manager::on_enable() {
    instance = this;
    world().platform().set_sleep_timeout(engine::sleep_never);
    // Static, so without this the last level's count would carry over into the new one.
    skid_points = 0;
    // Replaces the initializer's 1; reset_drift_state returns to the same 0 on a restart in place.
    combo_Multiply_Value = 0;
    winNumber = 0;
    flagCollected = 0;
}

void Game_Manager::start() {
    world().set_time_scale(1.0f);
    isPause = false;
    isLoadingADShow = false;
    pauseDialogue->set_active(false);
    completeDialogue->set_active(false);
    failedDialogue->set_active(false);
    object_status(game_Objective_obj, true);
    remember_opponent_starts();
    invoke("enable_car", enable_car_delay, [this] { enable_car(); });
    invoke("find_player_car", find_player_car_delay, [this] { find_player_car(); });
    show_driving_ads();
}

void Game_Manager::enable_car() {
    // at() throws for an index outside all_vehicles; a negative Current_Player becomes a huge
    // index in the cast and is refused the same way.
    const engine::prefab& templ =
        all_vehicles.at(static_cast<std::size_t>(Data_Utility::Current_Player));
    current_car =
        &world().instantiate(templ, instantiate_point->position(), instantiate_point->rotation());
    vehicle_surface& controller = controller_of(*current_car);
    const std::string& scene = world().active_scene_name();
    // Scene and car must both match: in Level3 car 0 gets 90 and car 1 gets 140, while car 1 in
    // Level1 finds no row.
    for (const top_speed_entry& e : top_speed_table) {
        if (e.scene == scene && e.car == Data_Utility::Current_Player) {
            controller.set_top_speed(e.kmh);
        }
    }
}

void Game_Manager::find_player_car() {
    if (current_car) {
        current_car->set_active(true);
    }
    // Empty until now, which is how reset_all tells that the car has not been placed yet.
    car_ctrl_S = &controller_of(*current_car);
    start_routine("count_down", count_down());
    const int drift = Data_Utility::PlayerCurrentDrift;
    // An index outside the table leaves the car's own steering values in place.
    if (drift >= 0 && drift < static_cast<int>(drift_steering_table.size())) {
        const steering_entry& e = drift_steering_table[static_cast<std::size_t>(drift)];
        car_ctrl_S->set_stability_assist(e.stability_assist);
        car_ctrl_S->set_steer_angles(e.min_angle, e.max_angle);
        car_ctrl_S->set_steer_rates(e.min_rate, e.max_rate);
        car_ctrl_S->set_slide(e.slide);
    }
}

engine::routine Game_Manager::count_down() {
    // The car settles for 17 frames, then stays frozen behind the objective panel.
    float t = 0.0f;
    while (t < 10.0f) {
        t += 0.6f;
        co_await engine::next_frame{};
    }
    car_body().set_constraints(engine::constraints::freeze_all);
    // The first loop ends at 10.2 (17 steps of 0.6), so this one takes 60 steps of 0.5 to reach
    // 40.2. Its end does not unfreeze the car; that is left to the tap.
    while (t < 40.0f) {
        t += 0.5f;
        co_await engine::next_frame{};
    }
    stop_routine("count_down");
}

void Game_Manager::Tap_ToContinue() {
    // Without this stop, a tap during the first 17 frames would be followed by count_down freezing
    // a car that is already racing.
    stop_routine("count_down");
    object_status(gamePlayDialogue, true);
    object_status(game_Objective_obj, false);
    car_body().set_constraints(engine::constraints::none);
    set_status(GameStatus::Game_Play);
    driving_started_ = true;
    lap_clock_.start(services().time());
    Start_engine();
}

void Game_Manager::Start_engine() {
    set_status(GameStatus::Game_Play);
    // Starts the engines that are off: one a restart has already started races on.
    for (const object_ref* car :
         {&current_car, &oppo_vehicles1, &oppo_vehicles2, &oppo_vehicles3}) {
        if (*car) {
            vehicle_surface& controller = controller_of(**car);
            if (!controller.engine_running()) {
                controller.toggle_engine();
            }
        }
    }
}

void Game_Manager::level_Objectives() {
    const std::string& scene = world().active_scene_name();
    // The scene name must match exactly; in other scenes the caption stays as it was.
    for (std::string_view level : captionless_levels) {
        if (level == scene) {
            Game_Objective_Text->value.clear();
            return;
        }
    }
}

void Game_Manager::popUpAd_pause() {
    AdsIntegration::ShowAdmobBannerTopLeft();
    AdsIntegration::AdmobCBVantra();
    AdsIntegration::ShowAdmobNative();
}

engine::rigid_body& Game_Manager::car_body() const {
    return body_of(*current_car);
}

} // namespace velmaro
