#pragma once

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"
#include "engine/prefab.hpp"
#include "engine/ui.hpp"
#include "game/laps/lap_clock.hpp"
#include "game/laps/lap_referee.hpp"
#include "game/level_play/level_enums.hpp"
#include "game/platform/vehicle_surface.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class rigid_body;
}

namespace velmaro {

class revive_reward;

// The level play controller: one per level scene. Spawns the player's car, holds the level's
// settings, scores drifts, decides the objective, shows the in-level screens and runs the
// level's state. The public fields are level settings that the level scene supplies; the
// operations without arguments are bound to the scene's buttons. It is the level's lap referee:
// the cars' lap trackers report their lap ends to it.
class Game_Manager : public lap_referee {
public:
    using object_ref = engine::handle<engine::game_object>;
    using text_ref = engine::handle<engine::text>;

    GameStatus current_Status = GameStatus::Game_Play;
    std::string LevelSceneName = "Store";
    object_ref gamePlayDialogue;
    object_ref pauseDialogue;
    object_ref completeDialogue;
    object_ref failedDialogue;
    object_ref respawnDialogue;
    object_ref respawn_Button;
    object_ref watchVideo_Button;
    object_ref loading_panel;
    object_ref map;
    object_ref game_Objective_obj;
    object_ref driftBg;
    text_ref watch_video_text;
    object_ref current_car;

private:
    engine::handle<vehicle_surface> car_ctrl_S;

public:
    std::vector<engine::prefab> all_vehicles;
    object_ref instantiate_point;
    object_ref instantiateOpp_point;
    object_ref oppo_vehicles1;
    object_ref oppo_vehicles2;
    object_ref oppo_vehicles3;
    std::int32_t reset_chance = 1;
    bool isRespawn = true;

private:
    std::int32_t temp_skid = 0;

public:
    text_ref skid_text;
    text_ref Totalskid_text;

private:
    std::int32_t Totalskid_points = 0;
    bool isSkid = false;

public:
    text_ref comboText;
    // Optional: why a crash cost the drift ("WALL!"), shown beside the red count for a while.
    text_ref crash_reason_text;

private:
    std::int32_t combo_Multiply_Value = 1;

public:
    text_ref loading_text;
    std::int32_t total_Positions = 0;
    std::int32_t total_Laps = 2;

private:
    float delay_counter = 0.0f;

public:
    text_ref Current_Skid_Points;
    text_ref Total_Skid_Points;
    std::int32_t target_Skid_Points = 2000;
    text_ref Game_Objective_Text;
    LevelType current_Level_Type = LevelType::SimpleDrift;
    object_ref drift_points_tick;
    object_ref drift_points_cross;
    object_ref position_tick;
    object_ref position_cross;
    object_ref flag_tick;
    object_ref flag_cross;
    std::int32_t winNumber = 0;
    std::int32_t flagCollected = 0;
    text_ref flagCollected_text;
    text_ref flagCollected_text_Completed;

    static engine::handle<Game_Manager> instance;
    static bool isPause;
    static bool isLoadingADShow;
    static std::int32_t skid_points;

    // Level start.
    void object_status(const object_ref& obj, bool status);
    void enable_car();
    void find_player_car();
    void Tap_ToContinue();
    void Start_engine();
    void level_Objectives();
    void popUpAd_pause();

    // Drift scoring and the objective checks.
    void skid_counter();
    void skid_zero();
    void skid_zero_Red();
    // Shows the reason beside the red count of a drift a crash has cost.
    void show_crash_reason(const std::string& reason);
    void total_skid_points();
    void Check_Target_Skid_Points();
    void Check_Target_Skid_Points_Lap();
    void Check_Flag_Level(bool isComplete);

    // Level results.
    void switch_Camera_BeforeComplete();
    void level_completed();
    void level_reward();
    void popUpAd_complete();
    void popUpAd_failed();
    void RaceComplete();

    // In-level navigation.
    void onPauseClick();
    void onResumeClick();
    void onMenuClick();
    void onNextClick();
    void start_loading();
    void onRestartClick();
    void reset_all();
    void onRestartLevel();
    void switch_Camera();

    // Respawn and revive.
    void respawn_vehicle();
    void Respawn_dialogue(bool status);
    void Revive_chance();
    void grant_revive_reward();
    void watch_videoTo_Revice();
    void set_loading_text(const text_ref& tex, const std::string& st);
    // The respawn dialogue's close button and the back key: back to driving where the car is.
    void close_respawn_dialogue();

    // Every change of current_Status goes through here, so the event stream sees it.
    void set_status(GameStatus status);
    // The level's drift total so far (read by the HUD and tests; only scoring writes it).
    std::int32_t drift_total() const { return Totalskid_points; }
    std::int32_t drift_multiplier() const { return combo_Multiply_Value; }
    // The player has tapped to continue (a restart in place keeps the race on).
    bool driving_started() const { return driving_started_; }
    // How often the level was restarted in place.
    int restarts() const { return restarts_; }
    // The player's lap times since the tap to continue or the last restart in place.
    const lap_clock& lap_times() const { return lap_clock_; }

    // The lap referee (lap_ends.cpp).
    std::int32_t checkpoints_per_lap() const override;
    bool counts_flags() const override;
    std::int32_t flags_picked() const override;
    std::int32_t pick_flag() override;
    void player_lap_ended(std::int32_t lap) override;
    void opponent_lap_ended(engine::game_object& car, std::int32_t lap) override;

    void on_enable() override;
    void start() override;
    void update() override;

private:
    // Where an opponent other than the first stood when the level started; the in-place
    // restart puts it back there.
    struct start_pose {
        engine::vec3 local_position;
        float local_rotation = 0;
    };

    // Routines, started by their own names.
    engine::routine count_down();
    engine::routine skid_CountDelay();
    engine::routine redDelay();
    engine::routine crashReasonDelay();
    engine::routine LevelComplete_Delay();
    engine::routine time_Scale0();
    engine::routine time_Scale1();
    engine::routine delay_rig();
    engine::routine delay_rig_opponent(object_ref opponent);
    engine::routine isRespawnDelay();
    engine::routine loadingVideo_text();

    void handle_back_key();
    // A result, once decided (set and not yet shown, or shown), is the level's last: no later
    // check or completion replaces it until the restart.
    bool result_decided() const;
    // Decided, and its dialogue not up yet (the completion's run-out): the respawn, the video,
    // the pause and the restarts are out of reach until the dialogue shows.
    bool awaiting_result_dialogue() const;
    // A result decided while the respawn dialogue is open closes it: the car's run is over.
    void close_respawn_for_result();
    // The routines a respawn dialogue halts: the pending drift commit (it goes on with the next
    // drift) and a video request. The restart's holds and the result routines run on.
    void stop_respawn_routines();
    void start_respawn_delay();
    void return_to_driving();
    // Paused: the pause dialogue alone, the mini-map hidden; else the play HUD and the map.
    void show_pause_dialogue(bool paused);
    // Driving shows the banner alone: the pause's and the results' native ad goes.
    void show_driving_ads();
    void start_completion();
    void show_failure();
    void emit_drift_commit(std::int32_t points, std::int32_t multiplier);
    void show_flag_count(const text_ref& text);

    void reset_drift_state();
    void reset_lap_trackers();
    void reset_opponent(const object_ref& opponent, engine::vec3 local_position,
                        float local_rotation, std::string routine_name);
    void remember_opponent_starts();

    engine::rigid_body& car_body() const;

    start_pose oppo2_start_;
    start_pose oppo3_start_;
    // The player has tapped to continue: the race is on.
    bool driving_started_ = false;
    lap_clock lap_clock_;
    bool result_shown_ = false;
    int restarts_ = 0;
    engine::handle<revive_reward> revive_reward_;
};

} // namespace velmaro
