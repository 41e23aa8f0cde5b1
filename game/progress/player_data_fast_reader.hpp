#pragma once

#include "game/progress/player_data.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace velmaro {

// Reads a stream of exactly the shape the game writes (any library name, arrays of any
// length) straight into the record; any other shape, damaged or not, gives nothing, for the
// general decoder to take or refuse with its message.
std::optional<player_data> read_exact_player_data(std::span<const std::uint8_t> bytes);

} // namespace velmaro
