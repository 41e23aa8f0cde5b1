/*
 * Drives a recorded run again by feeding its input, frame by frame, to a headless world.
 * replay_mismatch tells beforehand whether this build can; replay_player then loads the level,
 * restores the run's starting state and unrolls its input; replay_world joins that player to a
 * world of its own. Setup comes first, then begin, then steps until the run is finished. The
 * game's statics belong to the whole process, so resimulated_total keeps them aside for as long as
 * its world lives.
 */
#include "content/ghost/replay_world.hpp"

#include "content/ghost/scratch_data_dir.hpp"
#include "content/ghost/statics_set_aside.hpp"
#include "content/loading/car_catalog.hpp"
#include "content/loading/course_fingerprint.hpp"
#include "content/tracks/track.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/progress/data_utility.hpp"
#include "game/replay/replay_codec.hpp"
#include "game/replay/replay_recorder.hpp"
#include "game/replay/simulation_identity.hpp"

namespace content {

namespace {

bool is_shipped_level(const std::string& level) {
    for (int i = 0; i < track_count; ++i) {
        if (track_scene_name(i) == level) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::string> replay_mismatch(const velmaro::replay& run) {
    if (run.simulation != velmaro::simulation_identity()) {
        return "the replay was recorded by \"" + run.simulation + "\", this build runs \"" +
               std::string(velmaro::simulation_identity()) + "\"";
    }
    // The name comes from the replay, so it is matched with the shipped tracks before a file path
    // is built from it.
    if (!is_shipped_level(run.level)) {
        return "the replay's level \"" + run.level + "\" is not one of this build's";
    }
    if (course_fingerprint(track_file_path(run.level)) != run.track_fingerprint) {
        return "the track " + run.level + " or the cars have changed since the replay was recorded";
    }
    velmaro::replay_objective objective{};
    try {
        objective = objective_of(load_track(run.level).data.level.current_Level_Type);
    } catch (const std::exception& e) {
        return std::string("its level cannot be read: ") + e.what();
    }
    if (run.objective != objective) {
        return "the replay's objective " + std::to_string(static_cast<int>(run.objective)) +
               " at offset " + std::to_string(velmaro::replay_objective_offset(run)) +
               " is not its level's, " + std::to_string(static_cast<int>(objective));
    }
    const auto cars = static_cast<std::int32_t>(load_cars(cars_file()).size());
    // Cars count from 0: with 8 cars, 0 to 7 pass.
    if (run.car < 0 || run.car >= cars) {
        return "the replay's car " + std::to_string(run.car) + " is not one of the " +
               std::to_string(cars) + " cars";
    }
    return std::nullopt;
}

bool replay_player::begin(engine::world& w) {
    if (!w.load_scene_now(run_.level)) {
        return false;
    }
    if (velmaro::replay_recorder* own = velmaro::replay_recorder::of(w)) {
        own->stop_recording();
    }
    // The level reads the car and the upgrade from the progress when it starts, next frame.
    velmaro::Data_Utility::Current_Player = run_.car;
    velmaro::Data_Utility::PlayerCurrentDrift = run_.upgrade;
    // Seed and clock are set after the load and before the first frame, so that frame starts from
    // the recorded state.
    w.platform().seed(run_.seed);
    w.set_clock({run_.start_time, run_.start_accumulator});
    w.set_time_scale(run_.start_time_scale);
    return true;
}

engine::frame_input replay_player::next() {
    if (finished()) {
        return {};
    }
    const velmaro::input_run& r = run_.runs[run_index_];
    ++frame_;
    // Equal frames are stored once with a count. With runs of 3 and 2 frames, the third call still
    // returns the first run's input, then moves to index 1 with the count back at 0. This relies
    // on each run holding at least one frame.
    if (++frame_in_run_ == r.frames) {
        frame_in_run_ = 0;
        ++run_index_;
    }
    return r.input;
}

std::optional<std::int32_t> resimulated_total(const velmaro::replay& run, game_setup setup) {
    if (replay_mismatch(run)) {
        return std::nullopt;
    }
    // Declared first, so the statics come back after the second world is gone.
    const velmaro::statics_set_aside aside;
    // Declared before the world, so the directory is removed only once the world using it is gone.
    const scratch_data_dir dir("judge");
    replay_world again(run, dir.path(), setup);
    if (!again.begin()) {
        return std::nullopt;
    }
    again.step_to_end();
    return again.total();
}

replay_world::replay_world(velmaro::replay run, std::filesystem::path data_dir, game_setup setup,
                           bool echo_log)
    : player_(std::move(run)),
      world_({.data_dir = std::move(data_dir), .headless = true, .echo_log = echo_log}) {
    // The game must be in the world before begin, which loads one of its scenes.
    setup(world_);
}

void replay_world::step() {
    if (!finished()) {
        world_.run_frame(player_.next(), run().frame_seconds);
    }
}

void replay_world::step_to_end() {
    // A quit ends the loop as well, possibly with frames left; total then gives what was reached.
    while (!finished() && !world_.has_quit()) {
        step();
    }
}

std::int32_t replay_world::total() const {
    const auto levels = world_.find_components<velmaro::Game_Manager>(true);
    return levels.empty() ? 0 : levels.front()->drift_total();
}

} // namespace content
