#pragma once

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
void control_observation(engine::world& w, std::string& line);

} // namespace content
