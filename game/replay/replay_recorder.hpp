#pragma once

#include "engine/component.hpp"
#include "game/replay/replay.hpp"
#include "game/replay/replay_files.hpp"

#include <cstdint>
#include <string>

namespace velmaro {

// Records the level's run from its load: the run's seed and the world's clock at the start,
// then every frame's input. At the level's completion the run is kept in the data directory's
// replays/ folder.
class replay_recorder : public engine::component {
public:
    struct level_facts {
        std::string level;
        std::uint64_t track_fingerprint = 0;
        replay_objective objective = replay_objective::drift_total;
        // Drives the level's kept best again, to judge it by what it really scores.
        rerun_total rerun;
    };
    explicit replay_recorder(level_facts facts);

    // Draws the run's seed and starts the world's random numbers from it.
    void awake() override;
    void update() override;

    // The level is complete with this drift total: recording ends and the run is kept.
    void level_completed(std::int32_t total);
    // A re-simulation records nothing of its own.
    void stop_recording() { recording_ = false; }
    const replay& run() const { return run_; }
    // The completed run became the level's best kept run.
    bool kept_as_best() const { return kept_as_best_; }
    // Whether a program drove the car in any frame since the level's load, recorded or not (a
    // re-simulation drives its run's drivers again).
    bool driven_by_program() const { return driven_; }

    // The recorder of the world's level, if one lives.
    static replay_recorder* of(const engine::world& w);

private:
    rerun_total rerun_;
    replay run_;
    bool recording_ = true;
    bool driven_ = false;
    bool kept_as_best_ = false;
};

} // namespace velmaro
