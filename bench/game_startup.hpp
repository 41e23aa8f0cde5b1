#pragma once

#include <filesystem>
#include <vector>

namespace bench {

// Start-up times of the built game, in milliseconds, one per run.
struct startup_times {
    // From the spawn of the process to its log line of the first drawn frame: what a player waits.
    std::vector<double> from_spawn_ms;
    // The game's own count in that line, from the window's request.
    std::vector<double> in_game_ms;
};

// The game built in the same tree as the running benchmark (bench/ and app/ side by side).
std::filesystem::path game_beside_this_benchmark();
// The least SDL program to a first frame, built beside the running benchmark: the start-up's
// reference.
std::filesystem::path sdl_first_frame_beside_this_benchmark();

// Starts the game (or any program that prints the game's first-frame line) `runs` times in a window
// on the current display, each with a fresh data directory and a few frames to run, and times each
// to its first drawn frame. Throws std::runtime_error saying what went wrong (no such line, a
// failed exit, a hang).
startup_times time_game_startup(const std::filesystem::path& game, int runs);

} // namespace bench
