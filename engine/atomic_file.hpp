#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace engine {

// Replaces target with bytes so that, whatever happens, the file holds either its old or its
// new content: the bytes go to "<target>.tmp" in the same directory, are flushed to storage,
// renamed over target, and the directory is flushed. On failure the temporary file is removed
// and std::system_error is thrown naming the path and the system's reason.
void write_file_atomically(const std::filesystem::path& target,
                           std::span<const std::uint8_t> bytes);
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace engine
