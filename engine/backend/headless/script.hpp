#pragma once

#include "engine/input.hpp"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One command of a runner script, with the line it came from.
struct script_command {
    enum class kind {
        wait,
        press,
        wait_for,
        key,
        drive_autopilot,
        drive_keyboard,
        drive_reactive,
        drive_off,
        drive,
        expect_scene,
        quit
    };
    kind what;
    int line = 0;
    std::string text;     // the line as written, for messages
    std::string argument; // button, key or scene name
    int frames = 0;
    driving_axes axes;
    float seconds = 0; // the reactive driver's delay
};

// The keys a script's `key` line can press, by the names it writes: back, confirm, up, down,
// left (the previous choice) and right (the next).
std::optional<key> key_named(std::string_view name);

class script_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a script: one command a line, blank lines and lines starting with # skipped.
// A bad line raises script_error naming the file and the line.
std::vector<script_command> parse_script(const std::string& source, const std::string& origin);
std::vector<script_command> load_script(const std::filesystem::path& file);

} // namespace engine
