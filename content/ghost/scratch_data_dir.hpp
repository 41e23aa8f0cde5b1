#pragma once

#include <filesystem>
#include <string_view>

namespace content {

// A re-simulated run's own data directory, gone when the run is over: its level's result is
// saved there, never in the player's.
class scratch_data_dir {
public:
    explicit scratch_data_dir(std::string_view purpose);
    ~scratch_data_dir();
    scratch_data_dir(const scratch_data_dir&) = delete;
    scratch_data_dir& operator=(const scratch_data_dir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace content
