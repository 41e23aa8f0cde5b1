#include "content/control_observation.hpp"

#include "content/json_out.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "game/laps/lap_system.hpp"
#include "game/level_play/game_manager.hpp"
#include "vehicle/line_driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr float ahead_spacing = 5; // m between the track points given ahead of the car
constexpr int ahead_points = 10;

// Three decimals are plenty for a driver and keep the line short.
double rounded(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

void write_car(json_out& out, const vehicle::vehicle_controller& c) {
    const engine::vec2 p = c.position();
    const engine::vec2 h = c.heading();
    const engine::vec2 v = c.velocity();
    out.key("car").begin_object();
    out.key("x").number(rounded(p.x));
    out.key("y").number(rounded(p.y));
    out.key("heading").number(rounded(heading_deg(h)));
    out.key("speed").number(rounded(c.speed()));
    out.key("vx").number(rounded(v.x));
    out.key("vy").number(rounded(v.y));
    out.key("yaw_rate").number(rounded(c.yaw_rate()));
    out.key("slip").number(rounded(c.rear_right_sideways_slip()));
    out.key("gear").integer(c.current_gear());
    out.end_object();
}

void write_track(json_out& out, const vehicle::race_line& line, engine::vec2 at,
                 int next_checkpoint, std::size_t& hint) {
    const vehicle::race_line::place here = line.locate_anywhere(at, hint);
    hint = here.sample;
    out.key("track").begin_object();
    out.key("half_width").number(rounded(line.width() * 0.5f));
    out.key("ahead").begin_array();
    for (int i = 0; i < ahead_points; ++i) {
        const engine::vec2 p = line.point_at(here.station + ahead_spacing * static_cast<float>(i));
        out.begin_array().number(rounded(p.x)).number(rounded(p.y)).end_array();
    }
    out.end_array();
    out.key("next_checkpoint").integer(next_checkpoint);
    out.end_object();
}

} // namespace

void control_observation::operator()(engine::world& w, std::string& line) {
    json_out out(line);
    out.begin_object();
    out.key("frame").integer(static_cast<std::int64_t>(w.frame_count()));
    out.key("event").string("observe");
    out.key("scene").string(w.active_scene_name());
    velmaro::Game_Manager* level = velmaro::Game_Manager::instance.get();
    out.key("status");
    if (level != nullptr) {
        out.string(to_string(level->current_Status));
    } else {
        out.null();
    }
    engine::game_object* car = level != nullptr ? level->current_car.get() : nullptr;
    const auto* controller = car != nullptr ? car->get<vehicle::vehicle_controller>() : nullptr;
    if (controller == nullptr) {
        out.end_object();
        return;
    }
    write_car(out, *controller);
    const std::int32_t positions = std::max(1, level->total_Positions);
    const int next_checkpoint = velmaro::Lap_System::player_Position % positions + 1;
    if (const auto* follower = car->get<vehicle::line_driver>()) {
        write_track(out, follower->line(), controller->position(), next_checkpoint, track_hint_);
    }
    out.key("drift").begin_object();
    out.key("points").integer(velmaro::Game_Manager::skid_points);
    out.key("multiplier").integer(level->drift_multiplier());
    out.key("total").integer(level->drift_total());
    out.end_object();
    const auto* laps = car->get<velmaro::Lap_System>();
    const std::int32_t done = laps != nullptr ? laps->laps_completed() : 0;
    out.key("lap").integer(std::min(done + 1, level->total_Laps));
    out.key("laps").integer(level->total_Laps);
    out.key("wrong_way").boolean(laps != nullptr && laps->wrong_way_shown());
    if (engine::game_object* rival = level->oppo_vehicles1.get()) {
        const auto* rival_laps = rival->get<velmaro::Lap_System>();
        out.key("opponent").begin_object();
        out.key("x").number(rounded(rival->position().x));
        out.key("y").number(rounded(rival->position().y));
        out.key("lap").integer(rival_laps != nullptr ? rival_laps->laps_completed() : 0);
        out.end_object();
    }
    out.end_object();
}

} // namespace content
