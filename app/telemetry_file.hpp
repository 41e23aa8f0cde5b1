#pragma once

#include "content/control_observation.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
class world;
}

namespace app {

// The --telemetry file: after every frame, the line --control would observe, so a program
// playing the window with the keys can see the car as the screen shows it. It reads the game
// and changes nothing of it.
class telemetry_file {
public:
    // Throws std::runtime_error naming the file when it cannot be made.
    explicit telemetry_file(const std::filesystem::path& file);
    // Writes the line and flushes it, so a reader sees each frame as it ends.
    void write(engine::world& w);

private:
    std::ofstream out_;
    std::string line_; // reused from frame to frame
    content::control_observation observation_;
};

} // namespace app
