/*
 * Reads the progress store's table afresh on each call, so a change to its length or entries shows
 * at the next query.
 */
#include "game/level_select/unlock_table.hpp"

#include "game/progress/data_utility.hpp"

#include <cstddef>

namespace velmaro {

int level_count() {
    return static_cast<int>(Data_Utility::_Level.size());
}

std::optional<int> unlock_entry(int level) {
    if (level < 0 || level >= level_count()) {
        return std::nullopt;
    }
    return Data_Utility::_Level[static_cast<std::size_t>(level)];
}

} // namespace velmaro
