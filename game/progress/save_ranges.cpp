/*
 * Checks loaded members against their ranges and puts the bad ones back to zero.
 * reset_out_of_range walks a table of member pointers and upper bounds, changes the record in
 * place and returns one entry per reset, which describe turns into text.
 */
#include "game/progress/save_ranges.hpp"

#include <limits>

namespace velmaro {

namespace {

// Every member checked here starts at zero on a first start.
constexpr std::int32_t first_start = 0;

} // namespace

std::string out_of_range_member::describe() const {
    // A highest of the int32 maximum means there is no upper bound, so -5 reads "below 0" instead
    // of naming a range.
    const std::string range =
        highest == std::numeric_limits<std::int32_t>::max()
            ? "below " + std::to_string(lowest)
            : "outside " + std::to_string(lowest) + ".." + std::to_string(highest);
    return std::string(name) + " is " + std::to_string(value) + ", " + range + "; reset to " +
           std::to_string(first_start);
}

std::vector<out_of_range_member> reset_out_of_range(player_data& record, save_limits limits) {
    struct bound {
        std::string_view name;
        std::int32_t player_data::*field;
        std::int32_t highest;
    };
    const bound bounds[] = {
        {"C_P", &player_data::C_P, limits.cars - 1},
        {"PCD", &player_data::PCD, drift_levels_per_car - 1},
        {"t_C", &player_data::t_C, std::numeric_limits<std::int32_t>::max()},
        {"c_l", &player_data::c_l, limits.levels - 1},
    };
    std::vector<out_of_range_member> found;
    for (const bound& b : bounds) {
        std::int32_t& value = record.*b.field;
        // With 6 cars the highest C_P is 5, so 5 stays while 6 and -1 are reset.
        if (value < 0 || value > b.highest) {
            // The entry has to copy value before the next line overwrites it through the
            // reference.
            found.push_back({b.name, b.field, value, 0, b.highest, first_start});
            value = first_start;
        }
    }
    return found;
}

} // namespace velmaro
