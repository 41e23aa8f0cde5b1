/*
 * Makes an empty directory under the system's temporary path, named by purpose and process id, and
 * removes it with the object.
 */
#include "content/ghost/scratch_data_dir.hpp"

#include <string>
#include <system_error>
#include <unistd.h>

namespace content {

scratch_data_dir::scratch_data_dir(std::string_view purpose)
    : path_(std::filesystem::temp_directory_path() /
            ("velmaro-" + std::string(purpose) + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

scratch_data_dir::~scratch_data_dir() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace content
