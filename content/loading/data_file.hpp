#pragma once

#include <filesystem>
#include <string>

namespace content {

// The whole text of a data file. Throws data_error with field "(file)", `problem` and the
// system's reason when the file cannot be read, is not a regular file or is larger than 4 MiB.
std::string read_data_file(const std::filesystem::path& file, const std::string& problem);

} // namespace content
