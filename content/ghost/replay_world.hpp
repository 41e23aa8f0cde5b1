#pragma once

#include "content/tracks/track_data.hpp"
#include "engine/world.hpp"
#include "game/level_play/level_enums.hpp"
#include "game/replay/replay.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace content {

// Why this build cannot re-simulate the run, naming what differs (the build, the track or
// the cars, the car, the frame time); nullopt when it can.
std::optional<std::string> replay_mismatch(const velmaro::replay& run);

// Drives a world through a recorded run: its level as the run began, then its frames' input.
class replay_player {
public:
    explicit replay_player(velmaro::replay run) : run_(std::move(run)) {}

    const velmaro::replay& run() const { return run_; }
    // Loads the run's level into w with its car and upgrade, its seed and the clock. False
    // when the level did not load (logged).
    bool begin(engine::world& w);
    bool finished() const { return frame_ >= run_.frames; }
    // The input of the run's next frame, and on to the one after; no input once finished.
    engine::frame_input next();
    unsigned long long frames_played() const { return frame_; }

private:
    velmaro::replay run_;
    std::size_t run_index_ = 0;
    std::uint32_t frame_in_run_ = 0;
    std::uint32_t frame_ = 0;
};

// What puts the whole game into a fresh world: its scenes, sounds and boot step. The game's own
// registration is handed down to the code that re-simulates runs, which knows no scene.
using game_setup = void (*)(engine::world&);

// A recorded run driven again, frame by frame, in a headless world of its own that setup has
// put the game into. The world's data directory must be one of its own too: the level's result
// is saved there.
class replay_world {
public:
    replay_world(velmaro::replay run, std::filesystem::path data_dir, game_setup setup,
                 bool echo_log = false);

    engine::world& world() { return world_; }
    const velmaro::replay& run() const { return player_.run(); }

    bool begin() { return player_.begin(world_); }
    bool finished() const { return player_.finished(); }
    // Runs the run's next frame; nothing once finished.
    void step();
    void step_to_end();
    // The level's drift total so far.
    std::int32_t total() const;

private:
    replay_player player_;
    engine::world world_;
};

// The total the run scores driven again headless, in a world that setup puts the game into and
// a data directory of its own, with the game's statics set aside meanwhile; nothing when this
// build cannot drive it.
std::optional<std::int32_t> resimulated_total(const velmaro::replay& run, game_setup setup);

} // namespace content
