#include "content/ghost/ghost_car.hpp"

#include "engine/drawing.hpp"
#include "engine/world.hpp"
#include "vehicle/car_look.hpp"
#include "vehicle/car_prefab.hpp"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Seen through and pale whatever the car's paint, so it cannot be taken for a car on the
// track, and the track and the player's car stay readable under it.
constexpr float ghost_opacity = 0.5f;
constexpr engine::color ghost_paint{0.82f, 0.9f, 1, 1};

void fade(engine::game_object& obj) {
    for (const auto& c : obj.components()) {
        if (auto* s = dynamic_cast<engine::shape*>(c.get())) {
            s->fill.a *= ghost_opacity;
        }
    }
    for (engine::game_object* child : obj.children()) {
        fade(*child);
    }
}

} // namespace

ghost_car::ghost_car(ghost_path path, const velmaro::Game_Manager& level)
    : path_(std::move(path)), level_(&level) {}

void ghost_car::awake() {
    show(0);
}

void ghost_car::late_update() {
    const velmaro::Game_Manager* level = level_.get();
    if (level == nullptr || !level->driving_started()) {
        racing_ = false;
        show(0);
        return;
    }
    // A restart in place starts the run again with the race, as the tap did.
    if (level->restarts() != restarts_seen_) {
        restarts_seen_ = level->restarts();
        racing_ = false;
    }
    // The tap's own frame shows the path's first pose.
    since_tap_ = racing_ ? since_tap_ + static_cast<double>(world().delta_time()) : 0;
    racing_ = true;
    const auto frame = static_cast<std::size_t>(
        std::llround(since_tap_ / static_cast<double>(path_.frame_seconds)));
    show(std::min(frame, path_.poses.size() - 1));
}

void ghost_car::show(std::size_t frame) {
    shown_ = frame;
    const ghost_pose& pose = path_.poses[frame];
    object().set_position({pose.position.x, pose.position.y, object().position().z});
    object().set_rotation(pose.rotation);
}

engine::game_object& add_ghost_car(engine::world& w, const vehicle::car_spec& spec, ghost_path path,
                                   const velmaro::Game_Manager& level) {
    auto& ghost = w.create("Ghost");
    vehicle::draw_car_look(ghost, spec);
    ghost.get<vehicle::livery>()->paint(ghost_paint);
    fade(ghost);
    ghost.add<ghost_car>(std::move(path), level);
    return ghost;
}

} // namespace content
