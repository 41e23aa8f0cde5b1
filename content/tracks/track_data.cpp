/*
 * Gives each level type the name that track files spell it with, and the measure its runs are
 * judged by.
 */
#include "content/tracks/track_data.hpp"

namespace content {

std::string_view level_type_name(velmaro::LevelType type) {
    switch (type) {
    case velmaro::LevelType::SimpleDrift:
        return "SimpleDrift";
    case velmaro::LevelType::Opponent_AndDrift:
        return "Opponent_AndDrift";
    case velmaro::LevelType::flagCollection:
        return "flagCollection";
    }
    // Reached for a value that is none of the three enumerators, such as an integer cast.
    return "unknown";
}

velmaro::replay_objective objective_of(velmaro::LevelType type) {
    return type == velmaro::LevelType::SimpleDrift ? velmaro::replay_objective::drift_total
                                                   : velmaro::replay_objective::time;
}

} // namespace content
