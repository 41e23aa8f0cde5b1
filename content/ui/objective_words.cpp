/*
 * Puts a level's goal into words: the points go through with_thousands(), the laps get a singular
 * or plural, and the level type picks the sentence.
 */
#include "content/ui/objective_words.hpp"

#include "game/level_play/level_enums.hpp"

namespace content {

namespace {

constexpr long long thousand = 1000;

std::string laps(std::int32_t n) {
    return std::to_string(n) + (n == 1 ? " lap" : " laps");
}

} // namespace

std::string with_thousands(long long n) {
    // The sign comes off first, so the split below works on positive numbers: -1500 gives
    // "-1,500".
    if (n < 0) {
        std::string negative = "-";
        return negative += with_thousands(-n);
    }
    if (n < thousand) {
        return std::to_string(n);
    }
    // The remainder has no leading zeros as a number, so they are put back: 1005 splits into 1 and
    // "5", which becomes "1,005".
    std::string low = std::to_string(n % thousand);
    low.insert(0, 3 - low.size(), '0');
    return with_thousands(n / thousand) + "," + low;
}

std::string objective_words(const level_settings& level, std::size_t flags) {
    const std::string points = with_thousands(level.target_Skid_Points) + " points";
    switch (level.current_Level_Type) {
    case velmaro::LevelType::SimpleDrift:
        return "Drift " + points + " in " + laps(level.total_Laps);
    case velmaro::LevelType::Opponent_AndDrift:
        return "Beat the opponent over " + laps(level.total_Laps) + " and drift " + points;
    case velmaro::LevelType::flagCollection:
        return "Collect " + std::to_string(velmaro::flags_needed) + " of " + std::to_string(flags) +
               " flags, beat the opponent and drift " + points + " in " + laps(level.total_Laps);
    }
    // Reached by a type with no case above, which gets an empty text.
    return {};
}

} // namespace content
