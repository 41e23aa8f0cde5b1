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

std::optional<ghost_path> resimulate_ghost_path(const velmaro::replay& run, engine::log& log,
                                                game_setup setup) {
    const std::string no_ghost = "No ghost for " + run.level + "'s best run: ";
    if (const auto why = replay_mismatch(run)) {
        log.message(no_ghost + *why);
        return std::nullopt;
    }
    ghost_path path{.car = run.car, .frame_seconds = run.frame_seconds, .poses = {}};
    const std::uint32_t frames = std::min(run.frames, most_ghost_frames);
    path.poses.reserve(frames);
    // Declared first, so the statics come back after the second world is gone.
    const velmaro::statics_set_aside aside;
    const scratch_data_dir dir("ghost");
    replay_world again(run, dir.path(), setup);
    if (!again.begin()) {
        log.warning(no_ghost + "its level did not load");
        return std::nullopt;
    }
    // All but the result's frame: that one would save the run's progress, score and
    // preferences in the scratch directory, which costs more than the whole drive, and the
    // car has all but stopped by then.
    for (std::uint32_t frame = 0; frame + 1 < frames; ++frame) {
        again.step();
        // The second world's level, while the running game's is set aside.
        const velmaro::Game_Manager* level = velmaro::Game_Manager::instance.get();
        if (level != nullptr && level->driving_started() && level->current_car) {
            path.poses.push_back(pose_of(*level->current_car));
        }
    }
    if (frames < run.frames) {
        log.message("The ghost of " + run.level + "'s best run shows its first " +
                    std::to_string(frames) + " of " + std::to_string(run.frames) + " frames");
    }
    if (path.poses.empty()) {
        log.message(no_ghost + "it never left the start");
        return std::nullopt;
    }
    return path;
}

} // namespace content
