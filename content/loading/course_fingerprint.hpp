#pragma once

#include <cstdint>
#include <filesystem>

namespace content {

// The fingerprint of what a level's driving depends on besides the code: its track file and
// the cars file. A replay recorded on other files cannot be re-simulated.
std::uint64_t course_fingerprint(const std::filesystem::path& track_file);

} // namespace content
