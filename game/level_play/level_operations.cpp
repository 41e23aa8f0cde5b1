/*
 * Resolves a control's name to a call on a Game_Manager. A single compile-time table pairs names
 * with member functions: the lookup scans it, and the published name list is built from it, so the
 * two cannot drift apart.
 */
#include "game/level_play/level_operations.hpp"

#include <array>
#include <stdexcept>
#include <string>

namespace velmaro {

namespace {

struct named_operation {
    std::string_view name;
    void (Game_Manager::*call)();
};

// The size must match the rows: a spare entry would hold an empty name and a null member pointer,
// which a lookup of "" would then return as a call.
constexpr std::array<named_operation, 15> operations{{
    {"Tap_ToContinue", &Game_Manager::Tap_ToContinue},
    {"level_Objectives", &Game_Manager::level_Objectives},
    {"RaceComplete", &Game_Manager::RaceComplete},
    {"onPauseClick", &Game_Manager::onPauseClick},
    {"onResumeClick", &Game_Manager::onResumeClick},
    {"onMenuClick", &Game_Manager::onMenuClick},
    {"onNextClick", &Game_Manager::onNextClick},
    {"onRestartClick", &Game_Manager::onRestartClick},
    {"onRestartLevel", &Game_Manager::onRestartLevel},
    {"switch_Camera", &Game_Manager::switch_Camera},
    {"respawn_vehicle", &Game_Manager::respawn_vehicle},
    {"Revive_chance", &Game_Manager::Revive_chance},
    {"watch_videoTo_Revice", &Game_Manager::watch_videoTo_Revice},
    {"grant_revive_reward", &Game_Manager::grant_revive_reward},
    {"close_respawn_dialogue", &Game_Manager::close_respawn_dialogue},
}};

// The views point at string literals and the array is static, so the span handed out stays valid
// for the whole run.
constexpr std::array<std::string_view, operations.size()> operation_names = [] {
    std::array<std::string_view, operations.size()> names{};
    for (std::size_t i = 0; i < operations.size(); ++i) {
        names[i] = operations[i].name;
    }
    return names;
}();

} // namespace

std::function<void()> level_operation(Game_Manager& gm, std::string_view name) {
    for (const named_operation& op : operations) {
        if (op.name == name) {
            engine::handle<Game_Manager> target(&gm);
            // Handle and member pointer are captured by value, so the caller's name may be gone by
            // the time of the press.
            return [target, call = op.call] { (target.require().*call)(); };
        }
    }
    throw std::invalid_argument("Game_Manager has no operation \"" + std::string(name) +
                                "\" for a control");
}

std::span<const std::string_view> level_operation_names() {
    return operation_names;
}

} // namespace velmaro
