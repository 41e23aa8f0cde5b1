#include "game/level_play/vehicle_report_bridge.hpp"

#include "game/level_play/game_manager.hpp"
#include "game/progress/data_utility.hpp"

namespace velmaro {

namespace {

constexpr int sound_on = 1;

} // namespace

bool vehicle_report_bridge::reports() const {
    return car_ && car_->is_player() && Game_Manager::instance;
}

void vehicle_report_bridge::drift_step() const {
    if (reports()) {
        Game_Manager::skid_points += 1;
        Game_Manager::instance->skid_counter();
    }
}

void vehicle_report_bridge::grip_step() const {
    if (reports()) {
        Game_Manager::instance->skid_zero();
    }
}

void vehicle_report_bridge::collision() const {
    if (reports()) {
        Game_Manager::instance->skid_zero();
        Game_Manager::instance->skid_zero_Red();
    }
}

bool vehicle_report_bridge::brake_sound_muted() const {
    const Data_Utility* store = Data_Utility::instance.get();
    const Game_Manager* gm = Game_Manager::instance.get();
    if (store == nullptr || gm == nullptr || !car_) {
        return false;
    }
    const GameStatus status = gm->current_Status;
    return store->sound == sound_on && car_->current_gear() > 0 &&
           (status == GameStatus::Game_Pause || status == GameStatus::Halt);
}

} // namespace velmaro
