/*
 * Picks a per-user data folder from the environment and returns its path without creating it.
 */
#include "engine/data_dir.hpp"

#include <cstdlib>
#include <string>

namespace engine {

std::filesystem::path default_data_dir(std::string_view name) {
    // An empty variable counts as unset; joined with name it would give a relative path.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / name;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / name;
    }
    std::string hidden = ".";
    hidden += name;
    return std::filesystem::current_path() / hidden;
}

} // namespace engine
