#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmaro {

inline constexpr std::size_t shortest_player_name = 3;
inline constexpr std::size_t longest_player_name = 16;

// Letters, digits, '-' and '_': what a player's name on the score server is made of.
bool is_player_name_char(char c);
// Why a name cannot be a player's (3 to 16 of those characters); nullopt when it can. The
// server and the game's name entry ask the same.
std::optional<std::string> player_name_fault(std::string_view name);

} // namespace velmaro
