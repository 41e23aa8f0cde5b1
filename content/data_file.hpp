#pragma once

#include <filesystem>
#include <string>

namespace content {

// The whole text of a data file. Throws data_error with field "(file)" and `problem` when the
// file cannot be opened.
std::string read_data_file(const std::filesystem::path& file, const std::string& problem);

} // namespace content
