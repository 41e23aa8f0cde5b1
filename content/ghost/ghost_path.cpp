#include "content/ghost/ghost_path.hpp"

#include "content/ghost/replay_world.hpp"
#include "content/ghost/scratch_data_dir.hpp"
#include "content/ghost/statics_set_aside.hpp"
#include "game/level_play/game_manager.hpp"

#include <algorithm>

namespace content {

ghost_pose pose_of(const engine::game_object& car) {
    const engine::vec3 p = car.position();
    return {{p.x, p.y}, car.rotation()};
}

namespace {

// Drives the run again and keeps its poses (the first most_ghost_frames of them). With whole,
// the result's frame runs too, so the level's total is the one a judge finds; without, the run
// stops short of it: that frame saves the run's progress, score and preferences in the scratch
// directory, which costs more than the whole drive, and the car has all but stopped by then.
std::optional<driven_ghost> drive_ghost(const velmaro::replay& run, engine::log& log,
                                        game_setup setup, bool whole, const std::string& which) {
    const std::string no_ghost = "No ghost for " + run.level + "'s " + which + ": ";
    if (const auto why = replay_mismatch(run)) {
        log.message(no_ghost + *why);
        return std::nullopt;
    }
    driven_ghost out{{.car = run.car, .frame_seconds = run.frame_seconds, .poses = {}}, 0};
    const std::uint32_t kept = std::min(run.frames, most_ghost_frames);
    const std::uint32_t frames = whole ? run.frames : kept;
    out.path.poses.reserve(kept);
    // Declared first, so the statics come back after the second world is gone.
    const velmaro::statics_set_aside aside;
    const scratch_data_dir dir("ghost");
    replay_world again(run, dir.path(), setup);
    if (!again.begin()) {
        log.warning(no_ghost + "its level did not load");
        return std::nullopt;
    }
    for (std::uint32_t frame = 0; frame < frames && (whole || frame + 1 < frames); ++frame) {
        again.step();
        // The second world's level, while the running game's is set aside.
        const velmaro::Game_Manager* level = velmaro::Game_Manager::instance.get();
        if (out.path.poses.size() < kept && level != nullptr && level->driving_started() &&
            level->current_car) {
            out.path.poses.push_back(pose_of(*level->current_car));
        }
    }
    out.total = again.total();
    if (kept < run.frames) {
        log.message("The ghost of " + run.level + "'s " + which + " shows its first " +
                    std::to_string(kept) + " of " + std::to_string(run.frames) + " frames");
    }
    if (out.path.poses.empty()) {
        log.message(no_ghost + "it never left the start");
        return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<ghost_path> resimulate_ghost_path(const velmaro::replay& run, engine::log& log,
                                                game_setup setup) {
    std::optional<driven_ghost> driven = drive_ghost(run, log, setup, false, "best run");
    if (!driven) {
        return std::nullopt;
    }
    return std::move(driven->path);
}

std::optional<driven_ghost> resimulate_ghost_run(const velmaro::replay& run, engine::log& log,
                                                 game_setup setup) {
    return drive_ghost(run, log, setup, true, "record");
}

} // namespace content
