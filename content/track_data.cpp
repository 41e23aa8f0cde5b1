/*
 * Gives a level type the spelling that track files use; a value outside the enumeration yields
 * "unknown".
 */
#include "content/track_data.hpp"

namespace content {

std::string_view level_type_name(level_type type) {
    switch (type) {
    case level_type::SimpleDrift:
        return "SimpleDrift";
    case level_type::Opponent_AndDrift:
        return "Opponent_AndDrift";
    case level_type::flagCollection:
        return "flagCollection";
    }
    return "unknown";
}

} // namespace content
