/*
 * Turns a car's drift, grip and collision reports into calls on the level's skid scoring, and
 * answers whether car sounds are silent. The listener methods reduce a controller to plain values
 * (whether it is the player's, its gear, what it hit) and pass them to the free functions, which
 * reach the level and the progress store through their static instances. Drift and grip steps both
 * run through step, which decides whether a slide counts. Without a live level the reports do
 * nothing, and without a store both sound questions answer false.
 */
#include "game/level_play/vehicle_report_bridge.hpp"

#include "engine/game_object.hpp"
#include "game/laps/lap_system.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/level_play/travel_direction.hpp"
#include "game/progress/data_utility.hpp"
#include "vehicle/vehicle_controller.hpp"

namespace velmaro {

namespace {

constexpr int sound_on = 1;

// Null for an opponent's car as well as when no level is alive, so one test in each report
// function covers both cases.
Game_Manager* level_for(bool player_car) {
    return player_car ? Game_Manager::instance.get() : nullptr;
}

} // namespace

void report_drift_step(bool player_car) {
    if (Game_Manager* gm = level_for(player_car)) {
        Game_Manager::skid_points += 1;
        gm->skid_counter();
    }
}

void report_grip_step(bool player_car) {
    if (Game_Manager* gm = level_for(player_car)) {
        gm->skid_zero();
    }
}

void report_collision(bool player_car, crash_kind what) {
    if (Game_Manager* gm = level_for(player_car)) {
        // Taken before the two reset calls, so they cannot affect the answer. A collision that
        // finds 0 skid points still resets but shows no reason.
        const bool drifting = Game_Manager::skid_points > 0;
        gm->skid_zero();
        gm->skid_zero_Red();
        if (drifting) {
            gm->show_crash_reason(what == crash_kind::wall ? "WALL!" : "CAR!");
        }
    }
}

bool brake_sound_muted(int current_gear) {
    const Data_Utility* store = Data_Utility::instance.get();
    const Game_Manager* gm = Game_Manager::instance.get();
    if (store == nullptr || gm == nullptr) {
        return false;
    }
    const GameStatus status = gm->current_Status;
    return store->sound == sound_on && current_gear > 0 &&
           (status == GameStatus::Game_Pause || status == GameStatus::Halt);
}

bool car_sounds_muted() {
    const Data_Utility* store = Data_Utility::instance.get();
    return store != nullptr && store->sound != sound_on;
}

// Writes the result into the caller's handle. While the component is missing, the lookup runs
// again on each call, so one added later is still found.
template <class T> T* vehicle_report_bridge::kept(engine::handle<T>& kept_one) const {
    if (T* found = kept_one.get()) {
        return found;
    }
    T* found = get<T>();
    kept_one = found;
    return found;
}

void vehicle_report_bridge::drift_step(vehicle::vehicle_controller& car) {
    step(car, true);
}

void vehicle_report_bridge::grip_step(vehicle::vehicle_controller& car) {
    step(car, false);
}

void vehicle_report_bridge::step(vehicle::vehicle_controller& car, bool drifting) {
    // Followed on every step, drift or not, so the direction's judgement keeps up with the car.
    auto* travel = kept(travel_);
    const bool against = travel != nullptr && travel->follow(car.position(), car.velocity());
    // Sliding the wrong way round is no drift: the step counts as one with grip.
    const auto* laps = kept(laps_);
    const bool wrong_way = against || (laps != nullptr && laps->wrong_way_shown());
    if (drifting && !wrong_way) {
        report_drift_step(car.is_player());
    } else {
        report_grip_step(car.is_player());
    }
}

void vehicle_report_bridge::collision(vehicle::vehicle_controller& car,
                                      const engine::collision& hit) {
    // A hit without another object, or on one that carries no vehicle_controller, is reported as a
    // wall.
    const bool car_hit = hit.other && hit.other->get<vehicle::vehicle_controller>() != nullptr;
    report_collision(car.is_player(), car_hit ? crash_kind::car : crash_kind::wall);
}

bool vehicle_report_bridge::brake_sound_muted(const vehicle::vehicle_controller& car) {
    // The qualifier is needed: inside the class the plain name finds this member, which takes a
    // controller and not a gear.
    return velmaro::brake_sound_muted(car.current_gear());
}

bool vehicle_report_bridge::sounds_muted(const vehicle::vehicle_controller& /*car*/) {
    return car_sounds_muted();
}

} // namespace velmaro
