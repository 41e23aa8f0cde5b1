#pragma once

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/handle.hpp"
#include "engine/ui.hpp"

#include <optional>
#include <string>

namespace content {

// How far a car has come: whole laps and the checkpoints of the lap under way.
struct race_progress {
    int laps = 0;
    int checkpoint = 0;
};

// "LAP n/N": the lap the player drives, never past the last.
std::string lap_caption(int laps_completed, int total_laps);
// The player's place against one opponent, 1 or 2; a dead heat counts as leading.
int race_place(race_progress player, race_progress opponent, int checkpoints_per_lap);
// "1ST", "2ND".
std::string place_caption(int place);
// The opponent has driven all its laps and the player has not.
bool opponent_finished(int player_laps, int opponent_laps, int total_laps);
// "123 km/h".
std::string speed_caption(float kmh);

// Keeps the driving HUD's lap, lap time, speed and race readouts up with the level's cars; readouts
// it has no label for stay unwritten.
class race_readout : public engine::component {
public:
    engine::handle<engine::text> lap;
    engine::handle<engine::text> speed;
    engine::handle<engine::text> place;
    engine::handle<engine::text> lap_time;
    engine::handle<engine::text> best_lap;
    engine::handle<engine::game_object> opponent_notice;

    void late_update() override;

private:
    // What the readouts show: each caption is made again only when its figure changes.
    struct shown {
        int lap = -1;
        int total_laps = -1;
        long speed = -1; // km/h
        bool best_known = false;
        std::optional<double> best;
    };
    shown shown_;
};

} // namespace content
