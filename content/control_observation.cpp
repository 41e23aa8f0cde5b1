/*
 * Gathers the level's state from its Game_Manager and from the components on its current car, and
 * returns it as JSON text with the keys in the order they are written. Which keys appear depends
 * on what exists: without a car that has a controller the object ends after the status, "track"
 * needs a line_driver on the car, and "opponent" needs a rival. car_of and track_of build the
 * nested objects.
 */
#include "content/control_observation.hpp"

#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "game/laps/lap_system.hpp"
#include "game/level_play/game_manager.hpp"
#include "vehicle/line_driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace content {
namespace {

using json = nlohmann::ordered_json;

constexpr float ahead_spacing = 5; // m between the track points given ahead of the car
constexpr int ahead_points = 10;

// Three decimals are plenty for a driver and keep the line short.
double rounded(float v) {
    // Scaling happens in double because a widened float prints its stray digits: 0.1f would come
    // out as 0.10000000149011612 instead of 0.1.
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

json car_of(const vehicle::vehicle_controller& c) {
    const engine::vec2 p = c.position();
    const engine::vec2 h = c.heading();
    const engine::vec2 v = c.velocity();
    return {{"x", rounded(p.x)},
            {"y", rounded(p.y)},
            {"heading", rounded(heading_deg(h))},
            {"speed", rounded(c.speed())},
            {"vx", rounded(v.x)},
            {"vy", rounded(v.y)},
            {"yaw_rate", rounded(c.yaw_rate())},
            {"slip", rounded(c.rear_right_sideways_slip())},
            {"gear", c.current_gear()}};
}

json track_of(const vehicle::race_line& line, engine::vec2 at, int next_checkpoint) {
    const vehicle::race_line::place here = line.locate(at, 0, true);
    json ahead = json::array();
    // The first point lies at the car's own station and the last 45 m further on (9 steps of 5 m).
    for (int i = 0; i < ahead_points; ++i) {
        const engine::vec2 p = line.point_at(here.station + ahead_spacing * static_cast<float>(i));
        ahead.push_back({rounded(p.x), rounded(p.y)});
    }
    return {{"half_width", rounded(line.width() * 0.5f)},
            {"ahead", ahead},
            {"next_checkpoint", next_checkpoint}};
}

} // namespace

std::string control_observation(engine::world& w) {
    json out;
    out["frame"] = w.frame_count();
    out["event"] = "observe";
    out["scene"] = w.active_scene_name();
    velmaro::Game_Manager* level = velmaro::Game_Manager::instance.get();
    // Without a level the key is still written, with a JSON null.
    out["status"] = level != nullptr ? json(std::string(to_string(level->current_Status))) : json();
    engine::game_object* car = level != nullptr ? level->current_car.get() : nullptr;
    const auto* controller = car != nullptr ? car->get<vehicle::vehicle_controller>() : nullptr;
    if (controller == nullptr) {
        return out.dump();
    }
    out["car"] = car_of(*controller);
    // At least 1, so that the remainder below never divides by zero.
    const std::int32_t positions = std::max(1, level->total_Positions);
    // Checkpoints count from 1 here: with 8 positions, a player_Position of 3 gives 4, and 8 wraps
    // round to 1.
    const int next_checkpoint = velmaro::Lap_System::player_Position % positions + 1;
    if (const auto* follower = car->get<vehicle::line_driver>()) {
        out["track"] = track_of(follower->line(), controller->position(), next_checkpoint);
    }
    out["drift"] = {{"points", velmaro::Game_Manager::skid_points},
                    {"multiplier", level->drift_multiplier()},
                    {"total", level->drift_total()}};
    const auto* laps = car->get<velmaro::Lap_System>();
    const std::int32_t done = laps != nullptr ? laps->laps_completed() : 0;
    // The lap being driven, counted from 1 and held at the last: of 3 laps, none done gives 1, and
    // all 3 done still gives 3.
    out["lap"] = std::min(done + 1, level->total_Laps);
    out["laps"] = level->total_Laps;
    out["wrong_way"] = laps != nullptr && laps->wrong_way_shown();
    // The rival's "lap" is the number of laps completed, starting at 0, unlike the player's "lap"
    // above. A rival without a Lap_System reports 0.
    if (engine::game_object* rival = level->oppo_vehicles1.get()) {
        const auto* rival_laps = rival->get<velmaro::Lap_System>();
        out["opponent"] = {{"x", rounded(rival->position().x)},
                           {"y", rounded(rival->position().y)},
                           {"lap", rival_laps != nullptr ? rival_laps->laps_completed() : 0}};
    }
    return out.dump();
}

} // namespace content
