#pragma once

#include "content/tracks/track.hpp"
#include "engine/game_object.hpp"

#include <vector>

namespace content {

engine::vec2 to_engine(geometry::vec2d p);
// An object's rotation (its local +y forward) for a heading in degrees from +x.
float rotation_for_heading(double heading_deg);

// The objects of a track that the level scene wires to the game.
struct track_objects {
    engine::game_object* player_start = nullptr;
    engine::game_object* opponent_start = nullptr;
    engine::game_object* finish = nullptr;
    std::vector<engine::game_object*> checkpoints; // "1".."70" in driving order
    std::vector<engine::game_object*> flags;
};

// Builds the ground, asphalt, kerbs and walls (drawn and solid), the checkpoint zones tagged
// "LapCollider" and named by number, the finish line "finish", the flags tagged "flag" and the
// start points.
track_objects build_track_world(engine::world& w, const track& t);

} // namespace content
