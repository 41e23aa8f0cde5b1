#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Replaces a file in one step: writes a temporary file beside it, flushes it to storage and
// renames it over the target. On failure the old file is untouched and std::system_error
// names the path.
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace engine
