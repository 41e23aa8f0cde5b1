#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// Replaces target with bytes so that, whatever happens, the file holds either its old or its
// new content: the bytes go to "<target>.tmp" in the same directory, are flushed to storage,
// renamed over target, and the directory is flushed. On failure the temporary file is removed
// and std::system_error is thrown naming the path and the system's reason.
void write_file_atomically(const std::filesystem::path& target,
                           std::span<const std::uint8_t> bytes);
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

// Reads the whole file; throws std::system_error naming the path when it cannot be read or is
// larger than max_bytes.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path, std::size_t max_bytes);

} // namespace engine
