#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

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
    // compact: the line's figures as one JSON array of numbers, in the order of
    // compact_observation_fields, for a learning program that reads many a second.
    explicit control_observation(bool compact = false) : compact_(compact) {}
    void operator()(engine::world& w, std::string& line);

private:
    bool compact_;
    std::size_t track_hint_ = 0; // the track sample the car was nearest
};

// The compact line's fields: the object's, named by their paths in it. A field the object
// leaves out is null (the car's and the rest without a car, the track without a line to
// follow, the opponent without one); the status is GameStatus's number (Game_Play 0, Game_Pause
// 1, Game_Failed 2, Game_Complete 3, Game_Revive 4, Halt 5); wrong_way is 1 or 0. The scene's
// name is left out.
inline constexpr std::array<std::string_view, 42> compact_observation_fields{
    "frame",
    "status",
    "car.x",
    "car.y",
    "car.heading",
    "car.speed",
    "car.vx",
    "car.vy",
    "car.yaw_rate",
    "car.slip",
    "car.gear",
    "track.half_width",
    "track.ahead.0.x",
    "track.ahead.0.y",
    "track.ahead.1.x",
    "track.ahead.1.y",
    "track.ahead.2.x",
    "track.ahead.2.y",
    "track.ahead.3.x",
    "track.ahead.3.y",
    "track.ahead.4.x",
    "track.ahead.4.y",
    "track.ahead.5.x",
    "track.ahead.5.y",
    "track.ahead.6.x",
    "track.ahead.6.y",
    "track.ahead.7.x",
    "track.ahead.7.y",
    "track.ahead.8.x",
    "track.ahead.8.y",
    "track.ahead.9.x",
    "track.ahead.9.y",
    "track.next_checkpoint",
    "drift.points",
    "drift.multiplier",
    "drift.total",
    "lap",
    "laps",
    "wrong_way",
    "opponent.x",
    "opponent.y",
    "opponent.lap"};

} // namespace content
