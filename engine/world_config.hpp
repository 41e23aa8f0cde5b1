#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// How a world starts; built with named fields, e.g. {.data_dir = dir, .echo_log = false}.
struct world_config {
    std::filesystem::path data_dir;
    // The game's name, as its window's title.
    std::string title{};
    // No window and no audio device.
    bool headless = true;
    // Seed of the game's random numbers.
    std::uint64_t seed = 0;
    // Whether the log is written to standard error as well as captured.
    bool echo_log = true;
};

} // namespace engine
