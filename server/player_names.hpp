#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// Why a player's name cannot be taken (3 to 16 letters, digits, '-' or '_'); nullopt when
// it can.
std::optional<std::string> name_fault(std::string_view name);
// The form names are unique in: the same letters in another case are the same name.
std::string name_key(std::string_view name);

} // namespace server
