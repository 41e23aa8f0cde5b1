/*
 * Gathers what a run needs to be driven again, then hands it over for keeping. The constructor
 * takes the level's facts, awake() adds the simulation, car, seed and clock, and update() appends
 * one input frame at a time while recording is on. Completion ends the recording for good and
 * keeps the run, unless it is too long or the data directory cannot be written.
 */
#include "game/replay/replay_recorder.hpp"

#include "engine/world.hpp"
#include "game/progress/data_utility.hpp"
#include "game/replay/replay_codec.hpp"
#include "game/replay/replay_files.hpp"
#include "game/replay/simulation_identity.hpp"

#include <limits>
#include <string>

namespace velmaro {

replay_recorder::replay_recorder(level_facts facts) : rerun_(std::move(facts.rerun)) {
    run_.level = std::move(facts.level);
    run_.track_fingerprint = facts.track_fingerprint;
    run_.objective = facts.objective;
}

void replay_recorder::awake() {
    run_.simulation = std::string(simulation_identity());
    run_.car = Data_Utility::Current_Player;
    run_.upgrade = Data_Utility::PlayerCurrentDrift;
    engine::platform& platform = world().platform();
    // The drawn number becomes the seed itself, so the random numbers after this point follow from
    // a value the replay stores.
    run_.seed = static_cast<std::uint64_t>(
        platform.random_range(0, std::numeric_limits<std::int32_t>::max()));
    platform.seed(run_.seed);
    const engine::world::clock_state clock = world().clock();
    run_.start_time = clock.time;
    run_.start_accumulator = clock.fixed_accumulator;
    run_.start_time_scale = world().time_scale();
}

void replay_recorder::update() {
    // Noted before the recording check, so a program's driving still counts once recording has
    // stopped.
    driven_ = driven_ || world().input().frame().driven_by_program();
    if (!recording_) {
        return;
    }
    // The frame length is taken once, ahead of the first recorded frame, and stands for the whole
    // run.
    if (run_.frames == 0) {
        run_.frame_seconds = world().unscaled_delta_time();
    }
    run_.record(world().input().frame());
}

void replay_recorder::level_completed(std::int32_t total) {
    if (!recording_) {
        return;
    }
    // Cleared before the early returns below, so a second completion changes nothing, even when
    // this run is not kept.
    recording_ = false;
    run_.total = total;
    if (run_.too_long) {
        world().log().warning("The run is not kept as a replay: it is longer than the " +
                              std::to_string(most_replay_frames) + " frames a replay holds");
        return;
    }
    if (!world().data_dir_writable()) {
        world().log().warning("The run is not kept as a replay: " +
                              world().why_data_dir_unwritten());
        return;
    }
    kept_as_best_ = keep_completed_run(world().data_dir(), run_, world().log(), rerun_);
}

replay_recorder* replay_recorder::of(const engine::world& w) {
    const auto found = w.find_components<replay_recorder>(true);
    return found.empty() ? nullptr : found.front();
}

} // namespace velmaro
