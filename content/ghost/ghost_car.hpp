#pragma once

#include "content/ghost/ghost_path.hpp"
#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "game/level_play/game_manager.hpp"
#include "vehicle/car_spec.hpp"

#include <cstddef>

namespace content {

// A best run's car driving its recorded path in the level: drawn only, it touches nothing and
// nothing touches it. It waits at its tap pose until the player taps to continue, then shows
// the pose of the path's frame that the level's time since the tap has reached (a pause stops
// it with the level; a restart in place starts it again), and stays at the last one when the
// run is over.
class ghost_car : public engine::component {
public:
    // path holds one pose at least.
    ghost_car(ghost_path path, const velmaro::Game_Manager& level);

    void awake() override;
    void late_update() override;
    // The frame of the path shown now.
    std::size_t shown_frame() const { return shown_; }
    const ghost_path& path() const { return path_; }

private:
    void show(std::size_t frame);

    ghost_path path_;
    engine::handle<const velmaro::Game_Manager> level_;
    double since_tap_ = 0;
    bool racing_ = false;
    int restarts_seen_ = 0;
    std::size_t shown_ = 0;
};

// The translucent ghost car in the level, in the look of the run's car.
engine::game_object& add_ghost_car(engine::world& w, const vehicle::car_spec& spec, ghost_path path,
                                   const velmaro::Game_Manager& level);

} // namespace content
