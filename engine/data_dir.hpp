#pragma once

#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/velmaro, else ~/.local/share/velmaro (the current directory's .velmaro when
// neither is set).
std::filesystem::path default_data_dir();

} // namespace engine
