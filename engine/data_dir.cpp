#include "engine/data_dir.hpp"

#include <cstdlib>

namespace engine {

std::filesystem::path default_data_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "velmaro";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "velmaro";
    }
    return std::filesystem::current_path() / ".velmaro";
}

} // namespace engine
