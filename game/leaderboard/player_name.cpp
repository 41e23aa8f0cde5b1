/*
 * Checks a name's length first and then its characters, so a name with both faults is told only of
 * its length.
 */
#include "game/leaderboard/player_name.hpp"

#include <algorithm>

namespace velmaro {

// The ranges are plain ASCII, so the locale plays no part and the bytes of an accented UTF-8
// letter are refused.
bool is_player_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

std::optional<std::string> player_name_fault(std::string_view name) {
    if (name.size() < shortest_player_name || name.size() > longest_player_name) {
        return "a name has 3 to 16 characters, this one " + std::to_string(name.size());
    }
    if (!std::all_of(name.begin(), name.end(), is_player_name_char)) {
        return "a name holds only letters, digits, '-' and '_'";
    }
    return std::nullopt;
}

} // namespace velmaro
