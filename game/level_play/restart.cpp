#include "engine/rigid_body.hpp"
#include "engine/world.hpp"
#include "game/ads/ads_integration.hpp"
#include "game/laps/lap_system.hpp"
#include "game/level_play/car_parts.hpp"
#include "game/level_play/game_manager.hpp"

namespace velmaro {

namespace {

// A car put back at its start stands still and does not carry its old motion along.
void hold_at(engine::game_object& car, engine::vec3 local_position, float local_rotation) {
    car.set_local_position(local_position);
    car.set_local_rotation(local_rotation);
    engine::rigid_body& body = body_of(car);
    body.set_velocity({});
    body.set_angular_velocity(0.0f);
    body.set_kinematic(true);
}

} // namespace

void Game_Manager::remember_opponent_starts() {
    if (oppo_vehicles2) {
        oppo2_start_ = {oppo_vehicles2->local_position(), oppo_vehicles2->local_rotation()};
    }
    if (oppo_vehicles3) {
        oppo3_start_ = {oppo_vehicles3->local_position(), oppo_vehicles3->local_rotation()};
    }
}

void Game_Manager::reset_all() {
    ++restarts_;
    world().set_time_scale(1.0f);
    isPause = false;
    isLoadingADShow = false;
    stop_routine("skid_CountDelay");
    skid_points = 0;
    winNumber = 0;
    reset_drift_state();
    // The last attempt's result, pending or shown, and its video request go with it.
    for (const char* pending : {"LevelComplete_Delay", "time_Scale0", "loadingVideo_text"}) {
        stop_routine(pending);
    }
    result_shown_ = false;

    // Before the tap the objective panel stays in front of the level.
    object_status(gamePlayDialogue, driving_started_);
    object_status(pauseDialogue, false);
    object_status(completeDialogue, false);
    object_status(failedDialogue, false);
    object_status(respawnDialogue, false);
    object_status(map, true);

    reset_chance = 1;
    Lap_System::opponent_Position = 0;
    Lap_System::player_Position = 0;
    flagCollected = 0;
    reset_lap_trackers();

    // The first frames of the level place the player's car; a restart before then leaves that
    // to them.
    const bool car_placed = car_ctrl_S && current_car;
    if (car_placed) {
        car_ctrl_S->set_speed(0.0f);
        car_ctrl_S->set_current_gear(0);
        car_ctrl_S->set_brake_input(1.0f);
        car_ctrl_S->set_handbrake_input(1.0f);
        hold_at(*current_car, instantiate_point->local_position(),
                instantiate_point->local_rotation());
    }

    if (oppo_vehicles1) {
        reset_opponent(oppo_vehicles1, instantiateOpp_point->local_position(),
                       instantiateOpp_point->local_rotation(), "delay_rigOpp1");
    }
    if (oppo_vehicles2) {
        reset_opponent(oppo_vehicles2, oppo2_start_.local_position, oppo2_start_.local_rotation,
                       "delay_rigOpp2");
    }
    if (oppo_vehicles3) {
        reset_opponent(oppo_vehicles3, oppo3_start_.local_position, oppo3_start_.local_rotation,
                       "delay_rigOpp3");
    }

    Totalskid_points = 0;
    if (Current_Skid_Points) {
        Current_Skid_Points->value.clear();
    }
    // The HUD's total starts again from nothing scored, as at the level's start.
    if (Totalskid_text) {
        Totalskid_text->value = "0";
    }
    if (driving_started_) {
        lap_clock_.start(services().time());
    }

    // No respawn while the cars are held at the start.
    isRespawn = false;
    start_respawn_delay();

    set_status(GameStatus::Game_Play);
    if (car_placed) {
        stop_routine("delay_rig");
        start_routine("delay_rig", delay_rig());
        // Before the tap the car waits frozen behind the objective panel.
        car_body().set_constraints(driving_started_ ? engine::constraints::none
                                                    : engine::constraints::freeze_all);
    }
    AdsIntegration::ShowAdmobBannerTopLeft();
}

void Game_Manager::reset_drift_state() {
    // The drift in progress, its pending commit, its red display and the crash's reason go
    // with the restart.
    stop_routine("redDelay");
    temp_skid = 0;
    isSkid = false;
    combo_Multiply_Value = 0;
    delay_counter = 0.0f;
    skid_text->value.clear();
    skid_text->color = engine::color::white();
    if (comboText) {
        comboText->value.clear();
    }
    stop_routine("crashReasonDelay");
    if (crash_reason_text) {
        crash_reason_text->value.clear();
    }
    object_status(driftBg, false);
}

void Game_Manager::reset_lap_trackers() {
    for (Lap_System* tracker : world().find_components<Lap_System>(true)) {
        tracker->reset_laps();
    }
    Lap_System::restore_flags();
}

void Game_Manager::reset_opponent(const object_ref& opponent, engine::vec3 local_position,
                                  float local_rotation, std::string routine_name) {
    // Stopped now, started again once it stands at its start; an opponent that had already
    // finished (engine off) must not be started now and stopped later.
    vehicle_surface& controller = controller_of(*opponent);
    if (controller.engine_running()) {
        controller.toggle_engine();
    }
    hold_at(*opponent, local_position, local_rotation);
    stop_routine(routine_name);
    start_routine(std::move(routine_name), delay_rig_opponent(opponent));
}

engine::routine Game_Manager::delay_rig() {
    // The car is held at its start for 7 frames.
    float i = 0.0f;
    while (i < 2.0f) {
        i += 0.3f;
        co_await engine::next_frame{};
    }
    car_ctrl_S->set_brake_input(0.0f);
    car_ctrl_S->set_handbrake_input(0.0f);
    car_body().set_kinematic(false);
    stop_routine("delay_rig");
}

engine::routine Game_Manager::delay_rig_opponent(object_ref opponent) {
    // Held for 7 frames, then free; its engine runs again 60 frames after that.
    float i = 0.0f;
    while (i < 2.0f) {
        i += 0.3f;
        co_await engine::next_frame{};
    }
    body_of(*opponent).set_kinematic(false);
    while (i < 8.0f) {
        i += 0.1f;
        co_await engine::next_frame{};
    }
    // Before the tap the level start starts it with the others.
    vehicle_surface& controller = controller_of(*opponent);
    if (driving_started_ && !controller.engine_running()) {
        controller.toggle_engine();
    }
}

} // namespace velmaro
