#pragma once

#include "game/progress/player_data.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmaro {

// The name of the game's code library, which opens the LibraryName of every save.
inline constexpr std::string_view game_library_name = "Velmaro";

// "<name>, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
std::string library_display_name(std::string_view library_name);

// The save stream of one record: header, the library, the playerData class with its 28 typed
// members, the three int32 arrays, MessageEnd. With six cars, ten levels and the "Velmaro"
// library the stream is 581 bytes.
std::vector<std::uint8_t> encode_player_data(const player_data& data,
                                             std::string_view library_name = game_library_name);

} // namespace velmaro
