#pragma once

#include <string>
#include <string_view>

namespace server {

// The form names are unique in: the same letters in another case are the same name. What a
// name may hold is the game's rule (game/leaderboard/player_name.hpp).
std::string name_key(std::string_view name);

} // namespace server
