#pragma once

#include <cstddef>
#include <string>

namespace engine {
class world;
}

namespace content {

// The line `velmaro --headless --control` writes before each frame for the program that
// drives the player's car: the scene, the level's status and, while the player's car exists,
// the car, the track ahead of it, the drift, the laps and the opponent. One JSON object,
// appended to the line (a text reused from frame to frame: no memory is taken once it has
// grown to a line's length).
// It keeps where on the track the car was, so the next line looks for it there first (the
// figures are those of a search of the whole track all the same).
class control_observation {
public:
    void operator()(engine::world& w, std::string& line);

private:
    std::size_t track_hint_ = 0; // the track sample the car was nearest
};

} // namespace content
