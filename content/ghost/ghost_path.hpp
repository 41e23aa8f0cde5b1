#pragma once

#include "content/ghost/replay_world.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "game/replay/replay.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace content {

struct ghost_pose {
    engine::vec2 position;
    float rotation = 0; // degrees

    friend bool operator==(const ghost_pose&, const ghost_pose&) = default;
};

// Where a recorded run's car was after each frame, from the frame of the tap to continue to
// the one before the run's result.
struct ghost_path {
    std::int32_t car = 0; // the run's, in the cars file
    float frame_seconds = 0;
    std::vector<ghost_pose> poses;
};

// The player's car's pose.
ghost_pose pose_of(const engine::game_object& car);

// The most frames of a best run its ghost drives again: it is driven before the level is
// built, so this bounds the load's delay (ten minutes of run, about 0.2 s); a longer best run's
// ghost stops at its last pose.
inline constexpr std::uint32_t most_ghost_frames = 60 * 60 * 10;

// Re-simulates the run headless, in a world and a data directory of its own and with the
// game's statics set aside meanwhile, so the running game is left as it was. Nothing (told in
// log) when this build cannot drive the run again or the run never reached the tap. setup puts
// the game into that world.
std::optional<ghost_path> resimulate_ghost_path(const velmaro::replay& run, engine::log& log,
                                                game_setup setup);

struct driven_ghost {
    ghost_path path;
    // The level's drift total at the run's end.
    std::int32_t total = 0;
};

// As resimulate_ghost_path, but through the run's last frame: the path and the total the run
// really scores, for a run from elsewhere whose claim must be checked before it is raced.
std::optional<driven_ghost> resimulate_ghost_run(const velmaro::replay& run, engine::log& log,
                                                 game_setup setup);

} // namespace content
