#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine::sdl {

// A synthesised sound: mono samples from -1 to 1.
struct sound {
    std::vector<float> samples;
    int rate = 44100;
    bool loops = false; // made to repeat without a seam
};

// The game's sounds, made at start-up: "click", "countdown", "start", "engine" (a loop to be
// pitched with the revs), "skid" (a tyre squeal loop), "crash", "brake" and "music" (a loop).
std::map<std::string, sound> synthesise_sounds(int rate);

// The names synthesise_sounds makes.
bool is_synthesised(const std::string& name);

} // namespace engine::sdl
