#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct screenshot_request {
    unsigned long long frame;
    std::filesystem::path file;
};

// What the command line asked of a run of the game.
struct options {
    bool headless = false;
    std::filesystem::path data_dir;
    std::optional<std::filesystem::path> content_dir;
    std::optional<unsigned long long> frames;
    float dt = 1.0f / 60.0f;
    unsigned long long seed = 0;
    std::string scene;
    std::filesystem::path script;
    bool autopilot = false;
    bool events = false;
    bool control = false;
    // Levels run side by side in one process and driven together, one line a step.
    std::size_t envs = 0;
    // --control's and --envs' observations as arrays of numbers instead of objects.
    bool compact = false;
    std::filesystem::path trace;
    // A WAV file to mix the headless run's sound into.
    std::filesystem::path sound;
    // A replay file to watch (in the window) or re-simulate (headless).
    std::filesystem::path replay;
    std::vector<screenshot_request> screenshots;
    // A file to write the --control observation line into after every frame, for a program
    // that plays the window through its keys; it only reads the game.
    std::filesystem::path telemetry;
    // The score server for this run, in place of the preferences' address (checked already).
    std::optional<std::string> scores_server;
};

// Parses the command line; prints help or the version and exits for --help and --version, and
// exits with status 2 and a message for bad arguments.
options parse_options(int argc, char** argv);

} // namespace app
