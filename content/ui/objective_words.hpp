#pragma once

#include "content/tracks/track_data.hpp"

#include <cstddef>
#include <string>

namespace content {

// A whole number with commas between its thousands: 1500 is "1,500".
std::string with_thousands(long long n);

// What a level asks of the player, in words: "Drift 1,500 points in 2 laps", "Beat the
// opponent over 2 laps and drift 2,200 points", "Collect 8 of 12 flags, beat the opponent and
// drift 800 points in 1 lap".
std::string objective_words(const level_settings& level, std::size_t flags);

} // namespace content
