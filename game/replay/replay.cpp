/*
 * Packs a run's per-frame input into stretches of equal frames while it is recorded, and answers
 * questions about the finished run.
 */
#include "game/replay/replay.hpp"

#include "game/replay/replay_codec.hpp"

#include <algorithm>

namespace velmaro {

// Axes compare exactly, so the smallest change in steering starts a new run.
bool same_input(const engine::frame_input& a, const engine::frame_input& b) {
    return a.keys_down == b.keys_down && a.pointer_presses == b.pointer_presses &&
           a.named_presses == b.named_presses && a.axes.throttle == b.axes.throttle &&
           a.axes.steer == b.axes.steer && a.axes.brake == b.axes.brake &&
           a.axes.handbrake == b.axes.handbrake && a.autopilot == b.autopilot &&
           a.keyboard_driver == b.keyboard_driver && a.reactive_seconds == b.reactive_seconds;
}

void replay::record(const engine::frame_input& in) {
    // Checking before counting keeps frames equal to the sum of the runs' frames once the limit is
    // reached.
    if (frames >= most_replay_frames) {
        too_long = true;
        return;
    }
    ++frames;
    if (!runs.empty() && same_input(runs.back().input, in)) {
        ++runs.back().frames;
        return;
    }
    runs.push_back({1, in});
}

bool replay::driven_by_program() const {
    return std::any_of(runs.begin(), runs.end(),
                       [](const input_run& r) { return r.input.driven_by_program(); });
}

// Only this run's objective is consulted, so other must be judged by the same one.
bool replay::beats(const replay& other) const {
    if (objective == replay_objective::time) {
        return frames < other.frames;
    }
    return total > other.total;
}

} // namespace velmaro
