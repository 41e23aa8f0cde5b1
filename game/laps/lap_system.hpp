#pragma once

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

#include <cstdint>
#include <vector>

namespace velmaro {

class lap_referee;

// The lap tracker on every car: counts checkpoints (trigger zones tagged "LapCollider", named
// 1 to the level's number of checkpoints in driving order) and laps. The player's tracker also
// shows the wrong-way warning, reveals the finish line and picks up flags. Every lap end goes
// to the level's referee, which decides what it means for the level.
class Lap_System : public engine::component {
public:
    bool isPlayer = false;

    // Last checkpoint passed in order during the current lap; 0 at the start of every lap.
    static std::int32_t player_Position;
    static std::int32_t opponent_Position;

    void GetWrongWayImage();
    void find_FinishLine();
    void Enable_finishLine();
    void Enable_WrongWayImageAnimation();
    void Disable_WrongWayImageAnimation();

    // The in-place restart: this car's laps start again as at the level's start.
    void reset_laps();
    // Brings back every flag picked up since the level started (picked flags are only hidden).
    static void restore_flags();

    std::int32_t laps_completed() const { return current_lap; }
    // True while the wrong-way warning is up.
    bool wrong_way_shown() const;
    // Number of the last checkpoint this car passed in order (the lap's last one just after a
    // lap end), 0 before the first: where a revive puts the car back.
    std::int32_t last_checkpoint_passed() const;

    void awake() override;
    void start() override;
    void on_trigger_enter(engine::collider& zone) override;

private:
    void enter_checkpoint(std::int32_t b);
    void player_checkpoint(std::int32_t b);
    void follow_direction(std::int32_t previous, std::int32_t b);
    void player_lap_end();
    void opponent_checkpoint(std::int32_t b);
    void opponent_lap_end();
    void pick_flag(engine::game_object& flag);
    void warn_wrong_way();
    void emit_lap() const;
    // The level's referee, looked up once it is there; none outside a level (the garage).
    lap_referee* referee() const;

    std::int32_t temp_Pos = 0;
    std::int32_t current_lap = 0;
    engine::handle<engine::game_object> finish_line;
    std::int32_t endPointVal_k = 0;
    engine::handle<engine::game_object> wrongWayImage;
    engine::handle<engine::image> wrongWayImage_Comp;
    engine::handle<engine::animator> wrongWayAnim_Comp;
    engine::handle<engine::text> Totalflag_text;

    mutable engine::handle<lap_referee> referee_;

    friend class game_statics;
    static std::vector<engine::handle<engine::game_object>> picked_flags_;
};

} // namespace velmaro
