/*
 * Collects where the level's current car is and whether it drifts, then draws that path in two
 * colours over a picture of the track. The recorded points belong to the scene whose name is kept
 * beside them; writing the picture loads the track by that name, so the two must change together.
 */
#include "content/art/path_trace.hpp"

#include "content/art/track_picture.hpp"
#include "content/tracks/track.hpp"
#include "engine/world.hpp"
#include "game/level_play/game_manager.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <stdexcept>

namespace content {

namespace {

constexpr int trace_width = 1600;
constexpr int trace_height = 1200;
constexpr double path_thickness_px = 2.5;
constexpr engine::color grip_colour = engine::color::from_bytes(40, 200, 255);
constexpr engine::color slide_colour = engine::color::from_bytes(255, 60, 200);

} // namespace

void path_trace::record(const engine::world& w) {
    auto* gm = velmaro::Game_Manager::instance.get();
    engine::game_object* car = gm != nullptr ? gm->current_car.get() : nullptr;
    if (car == nullptr) {
        return;
    }
    if (scene_ != w.active_scene_name()) {
        // A new level (a reload, say) starts a new path.
        scene_ = w.active_scene_name();
        points_.clear();
    }
    const auto* controller = car->get<vehicle::vehicle_controller>();
    const engine::vec3 p = car->position();
    // A car without a controller is still recorded, as gripping.
    points_.push_back({{static_cast<double>(p.x), static_cast<double>(p.y)},
                       controller != nullptr && controller->drifting()});
}

void path_trace::write_picture(const std::filesystem::path& file) const {
    if (points_.empty()) {
        throw std::runtime_error(file.string() + ": no car drove a level in this run");
    }
    track_picture picture = draw_track(load_track(scene_), trace_width, trace_height);
    // One polyline a run of points with the same grip, so the colour changes where it slid.
    std::vector<geometry::vec2d> run;
    bool sliding = points_.front().sliding;
    for (const point& p : points_) {
        run.push_back(p.at);
        // The point where the grip changes belongs to both runs, so the line has no gap: for grip,
        // grip, slide the first run is all three points and the slide run starts again at the
        // third.
        if (p.sliding != sliding) {
            draw_path(picture, run, path_thickness_px, sliding ? slide_colour : grip_colour);
            run = {p.at};
            sliding = p.sliding;
        }
    }
    draw_path(picture, run, path_thickness_px, sliding ? slide_colour : grip_colour);
    engine::write_png(file, picture.pixels);
}

} // namespace content
