#pragma once

#include "game/progress/player_data.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmaro {

// What the game can hold, for the members that index into it.
inline constexpr int default_car_count = 6;
inline constexpr int default_level_count = 10;
// Drift upgrade levels per car: none, the first and the second upgrade.
inline constexpr int drift_levels_per_car = 3;

struct save_limits {
    int cars = default_car_count;
    int levels = default_level_count;
};

// A loaded member holding a value the game cannot use; the game resets it to first_start.
struct out_of_range_member {
    std::string_view name;
    std::int32_t player_data::*field;
    std::int32_t value;
    std::int32_t lowest;
    std::int32_t highest;
    std::int32_t first_start;

    // "C_P is 1000000, outside 0..5; reset to 0"
    std::string describe() const;
};

// Resets the members of record that the game could not use as they stand to their first-start
// values: the car outside the cars, the drift upgrade outside the upgrades, negative cash, the
// level outside the levels. Returns what it reset, with the values found.
std::vector<out_of_range_member> reset_out_of_range(player_data& record, save_limits limits);

} // namespace velmaro
