#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/NAME, else ~/.local/share/NAME (the current directory's .NAME when neither is
// set), NAME being the game's own folder name.
std::filesystem::path default_data_dir(std::string_view name);

} // namespace engine
