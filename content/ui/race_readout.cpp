/*
 * Turns the state of the drive into the HUD's captions. The free functions hold the wording and
 * the race arithmetic, and the result sheet uses some of them too. Each frame late_update reads
 * the level's controller and the player's car, compares lap, speed and best lap with the copies in
 * shown_, and rewrites those labels only on a change. Lap time and place are rewritten every
 * frame.
 */
#include "content/ui/race_readout.hpp"

#include "content/ui/result_sheet.hpp"
#include "engine/world_services.hpp"
#include "game/laps/lap_system.hpp"
#include "game/level_play/game_manager.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

namespace content {

// With 3 laps in total, 1 completed gives "LAP 2/3", and 3 completed still gives "LAP 3/3". The
// inner max keeps the upper bound at 1 or more, as std::clamp needs bounds in order.
std::string lap_caption(int laps_completed, int total_laps) {
    const int shown = std::clamp(laps_completed + 1, 1, std::max(1, total_laps));
    return "LAP " + std::to_string(shown) + "/" + std::to_string(total_laps);
}

// Puts both cars on one scale of checkpoints. At 8 per lap, 2 laps and 3 checkpoints make 19,
// ahead of 1 lap and 7 checkpoints, which make 15.
int race_place(race_progress player, race_progress opponent, int checkpoints_per_lap) {
    const auto along = [checkpoints_per_lap](race_progress p) {
        return p.laps * checkpoints_per_lap + p.checkpoint;
    };
    return along(player) >= along(opponent) ? 1 : 2;
}

std::string place_caption(int place) {
    return place == 1 ? "1ST" : "2ND";
}

bool opponent_finished(int player_laps, int opponent_laps, int total_laps) {
    return opponent_laps >= total_laps && player_laps < total_laps;
}

namespace {

// Whole km/h, never below standing still.
long shown_kmh(float kmh) {
    return std::lround(std::max(0.0f, kmh));
}

} // namespace

std::string speed_caption(float kmh) {
    return std::to_string(shown_kmh(kmh)) + " km/h";
}

void race_readout::late_update() {
    const velmaro::Game_Manager* gm = velmaro::Game_Manager::instance.get();
    if (gm == nullptr || !gm->current_car) {
        return;
    }
    const engine::game_object& car = *gm->current_car;
    const auto* laps = car.get<velmaro::Lap_System>();
    const int player_laps = laps != nullptr ? laps->laps_completed() : 0;
    if (lap && (player_laps != shown_.lap || gm->total_Laps != shown_.total_laps)) {
        shown_.lap = player_laps;
        shown_.total_laps = gm->total_Laps;
        lap->value = lap_caption(player_laps, gm->total_Laps);
    }
    const velmaro::lap_clock& clock = gm->lap_times();
    if (lap_time) {
        lap_time->value = time_caption(clock.current(services().time()));
    }
    // best_known tells "nothing written yet" from "no best lap yet": both leave shown_.best empty,
    // and without the flag the first "BEST -" would not be written.
    if (best_lap && (!shown_.best_known || clock.best() != shown_.best)) {
        shown_.best_known = true;
        shown_.best = clock.best();
        best_lap->value = "BEST " + (clock.best() ? time_caption(*clock.best()) : std::string("-"));
    }
    if (const auto* controller = car.get<vehicle::vehicle_controller>(); speed && controller) {
        const long kmh = shown_kmh(controller->speed());
        // Compares the rounded figure, so changes too small to alter the caption build no string.
        if (kmh != shown_.speed) {
            shown_.speed = kmh;
            speed->value = speed_caption(controller->speed());
        }
    }
    const auto* rival =
        gm->oppo_vehicles1 ? gm->oppo_vehicles1->get<velmaro::Lap_System>() : nullptr;
    // What follows needs an opponent; without one, the place and the notice stay as they are.
    if (rival == nullptr) {
        return;
    }
    const int rival_laps = rival->laps_completed();
    if (place) {
        place->value = place_caption(
            race_place({player_laps, velmaro::Lap_System::player_Position},
                       {rival_laps, velmaro::Lap_System::opponent_Position}, gm->total_Positions));
    }
    if (opponent_notice) {
        opponent_notice->set_active(opponent_finished(player_laps, rival_laps, gm->total_Laps));
    }
}

} // namespace content
