#pragma once

#include "game/progress/player_data.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmaro {

// A save holds a few hundred bytes; anything far beyond that is not a save file.
inline constexpr std::size_t max_save_file_bytes = std::size_t{1} << 20;

// Decodes a save stream into the record. Any stream a BinaryFormatter reader takes is accepted
// as long as its root object is a Data_Utility+playerData holding every member by name (in any
// order, arrays of any length) with int32 and int32-array values. Throws save_format_error
// naming what was wrong and where; nothing is returned half-filled.
// The game's own shape is read on a fast path; every other one goes through the whole stream
// reader, which gives the same values.
player_data decode_player_data(std::span<const std::uint8_t> bytes);

// The whole stream reader alone, whatever the shape.
player_data decode_any_player_data(std::span<const std::uint8_t> bytes);

} // namespace velmaro
