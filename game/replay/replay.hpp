#pragma once

#include "engine/input.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace velmaro {

// What a run is judged by: the level's drift total (more is better) or its time in frames
// (fewer is better).
enum class replay_objective : std::uint8_t { drift_total = 0, time = 1 };

// Consecutive frames that had the same input.
struct input_run {
    std::uint32_t frames = 0;
    engine::frame_input input;
};

// A recorded level run: everything a re-simulation needs to drive it again, and the result
// the run claims.
struct replay {
    // The simulation identity that recorded it (a build identity in files before version 3).
    std::string simulation;
    std::string level;
    std::uint64_t seed = 0;
    std::int32_t car = 0;
    std::int32_t upgrade = 0;
    std::uint64_t track_fingerprint = 0;
    float frame_seconds = 0;
    // The world's clock when the level was loaded: when delayed calls fall due and where the
    // fixed steps stand both follow from it.
    double start_time = 0;
    double start_accumulator = 0;
    float start_time_scale = 1;
    replay_objective objective = replay_objective::drift_total;
    std::int32_t total = 0;
    // Frames from the level's load to the result, the sum of the runs' frames.
    std::uint32_t frames = 0;
    std::vector<input_run> runs;
    // More frames went by than a replay may hold (it would be refused when read): the input of
    // those past the limit was not kept.
    bool too_long = false;

    // Appends one frame's input, extending the last run when it is the same; past the frames a
    // replay may hold, it keeps nothing more and marks the run too long.
    void record(const engine::frame_input& in);
    // Whether a program drove the car in any frame of the run.
    bool driven_by_program() const;
    // Whether this run beats other by the objective (a tie keeps the older one).
    bool beats(const replay& other) const;
};

bool same_input(const engine::frame_input& a, const engine::frame_input& b);

} // namespace velmaro
