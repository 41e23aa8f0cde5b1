#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace velmaro {

// A save holds a few hundred bytes; anything far beyond that is not a save file.
inline constexpr std::size_t max_save_file_bytes = std::size_t{1} << 20;

// Reads the whole file; throws std::system_error naming the path when it cannot be read or is
// larger than max_bytes.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path, std::size_t max_bytes);

} // namespace velmaro
