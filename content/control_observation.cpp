/*
 * Builds one line of figures per call in two steps. look() first gathers everything from the
 * world, the level and the player's car into a plain seen, rounding the floating-point figures on
 * the way. One of two writers then turns that seen into JSON text, so both forms draw on the same
 * figures. Whatever does not exist at the moment is an empty optional, which the object form
 * mostly leaves out and the array form fills with nulls to keep its positions fixed. The one thing
 * changed from call to call is the track hint.
 */
#include "content/control_observation.hpp"

#include "content/json_out.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "game/laps/lap_system.hpp"
#include "game/level_play/game_manager.hpp"
#include "vehicle/line_driver.hpp"
#include "vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace content {
namespace {

constexpr float ahead_spacing = 5; // m between the track points given ahead of the car
// The compact form counts on this number: ten points make the 20 coordinates within its track
// block of 22 fields, so a change here also moves the positions in write_numbers and the names in
// compact_observation_fields.
constexpr int ahead_points = 10;

// Three decimals are plenty for a driver and keep the line short.
double rounded(float v) {
    // Widened to double before scaling, so a float's own error drops out: 0.1f is about
    // 0.1000000015, scales to 100.0000015, rounds to 100 and comes out as 0.1.
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

// look_at() fills this by position, and eight of the nine members are doubles, so a changed order
// here would still compile and put figures under the wrong names.
struct car_seen {
    double x, y, heading, speed, vx, vy, yaw_rate, slip;
    std::int32_t gear;
};

struct track_seen {
    double half_width;
    std::array<std::array<double, 2>, ahead_points> ahead;
    // Counted from 1, see look().
    int next_checkpoint;
};

struct opponent_seen {
    double x, y;
    // Laps completed, from 0, whereas seen::lap is the lap being driven, from 1: after one full
    // lap the opponent shows 1 and the player 2.
    std::int32_t lap;
};

// What one line tells, in either form.
struct seen {
    std::int64_t frame = 0;
    std::optional<velmaro::GameStatus> status;
    std::optional<car_seen> car; // the rest only with the car
    std::optional<track_seen> track;
    std::int32_t points = 0, multiplier = 0, total = 0;
    std::int32_t lap = 0, laps = 0;
    bool wrong_way = false;
    std::optional<opponent_seen> opponent;
};

car_seen look_at(const vehicle::vehicle_controller& c) {
    const engine::vec2 p = c.position();
    const engine::vec2 v = c.velocity();
    return {rounded(p.x),
            rounded(p.y),
            rounded(heading_deg(c.heading())),
            rounded(c.speed()),
            rounded(v.x),
            rounded(v.y),
            rounded(c.yaw_rate()),
            rounded(c.rear_right_sideways_slip()),
            c.current_gear()};
}

// Finds the car on the line, then steps forward from there. The hint is read for the search and
// overwritten with the sample found, ready for the next call.
track_seen look_ahead(const vehicle::race_line& line, engine::vec2 at, int next_checkpoint,
                      std::size_t& hint) {
    const vehicle::race_line::place here = line.locate_anywhere(at, hint);
    hint = here.sample;
    track_seen t{rounded(line.width() * 0.5f), {}, next_checkpoint};
    // The first point is level with the car itself (i = 0), so ten points at 5 m reach from 0 to
    // 45 m ahead.
    for (int i = 0; i < ahead_points; ++i) {
        const engine::vec2 p = line.point_at(here.station + ahead_spacing * static_cast<float>(i));
        t.ahead[static_cast<std::size_t>(i)] = {rounded(p.x), rounded(p.y)};
    }
    return t;
}

// Fills in as much as exists and returns early at the first gap: without a level only the frame is
// set, without a drivable car only the frame and status.
seen look(engine::world& w, std::size_t& track_hint) {
    seen s;
    s.frame = static_cast<std::int64_t>(w.frame_count());
    velmaro::Game_Manager* level = velmaro::Game_Manager::instance.get();
    if (level == nullptr) {
        return s;
    }
    s.status = level->current_Status;
    engine::game_object* car = level->current_car.get();
    // Null both when there is no car and when the car lacks a controller, so one test below covers
    // the two.
    const auto* controller = car != nullptr ? car->get<vehicle::vehicle_controller>() : nullptr;
    if (controller == nullptr) {
        return s;
    }
    s.car = look_at(*controller);
    // At least 1, because the next line takes a remainder by it and zero would be undefined.
    const std::int32_t positions = std::max(1, level->total_Positions);
    // Wraps from the last checkpoint to the first: with 8 positions, 3 gives 4, 7 gives 8 and 8
    // gives 1.
    const int next_checkpoint = velmaro::Lap_System::player_Position % positions + 1;
    // A car without a line_driver has no line to measure against, so the track stays empty and the
    // hint keeps its old value.
    if (const auto* follower = car->get<vehicle::line_driver>()) {
        s.track = look_ahead(follower->line(), controller->position(), next_checkpoint, track_hint);
    }
    s.points = velmaro::Game_Manager::skid_points;
    s.multiplier = level->drift_multiplier();
    s.total = level->drift_total();
    const auto* laps = car->get<velmaro::Lap_System>();
    const std::int32_t done = laps != nullptr ? laps->laps_completed() : 0;
    // The lap under way is one more than those done, held at the total once the race is over: of 3
    // laps, 0 done gives 1, 2 done gives 3, and 3 done still gives 3.
    s.lap = std::min(done + 1, level->total_Laps);
    s.laps = level->total_Laps;
    s.wrong_way = laps != nullptr && laps->wrong_way_shown();
    if (engine::game_object* rival = level->oppo_vehicles1.get()) {
        const auto* rival_laps = rival->get<velmaro::Lap_System>();
        s.opponent = opponent_seen{rounded(rival->position().x), rounded(rival->position().y),
                                   rival_laps != nullptr ? rival_laps->laps_completed() : 0};
    }
    return s;
}

void write_object(const seen& s, std::string_view scene, std::string& line) {
    json_out out(line);
    out.begin_object();
    out.key("frame").integer(s.frame);
    out.key("event").string("observe");
    out.key("scene").string(scene);
    out.key("status");
    if (s.status) {
        out.string(to_string(*s.status));
    } else {
        out.null();
    }
    // Drift and lap figures are left out too, since without a car they are only the zeros seen
    // starts with.
    if (!s.car) {
        out.end_object();
        return;
    }
    const car_seen& c = *s.car;
    out.key("car").begin_object();
    out.key("x").number(c.x);
    out.key("y").number(c.y);
    out.key("heading").number(c.heading);
    out.key("speed").number(c.speed);
    out.key("vx").number(c.vx);
    out.key("vy").number(c.vy);
    out.key("yaw_rate").number(c.yaw_rate);
    out.key("slip").number(c.slip);
    out.key("gear").integer(c.gear);
    out.end_object();
    if (s.track) {
        out.key("track").begin_object();
        out.key("half_width").number(s.track->half_width);
        out.key("ahead").begin_array();
        for (const auto& p : s.track->ahead) {
            out.begin_array().number(p[0]).number(p[1]).end_array();
        }
        out.end_array();
        out.key("next_checkpoint").integer(s.track->next_checkpoint);
        out.end_object();
    }
    out.key("drift").begin_object();
    out.key("points").integer(s.points);
    out.key("multiplier").integer(s.multiplier);
    out.key("total").integer(s.total);
    out.end_object();
    out.key("lap").integer(s.lap);
    out.key("laps").integer(s.laps);
    out.key("wrong_way").boolean(s.wrong_way);
    if (s.opponent) {
        out.key("opponent").begin_object();
        out.key("x").number(s.opponent->x);
        out.key("y").number(s.opponent->y);
        out.key("lap").integer(s.opponent->lap);
        out.end_object();
    }
    out.end_object();
}

// The same figures in the order of compact_observation_fields, null where the object leaves
// its field out; true and false as 1 and 0, the status as its number.
void write_numbers(const seen& s, std::string& line) {
    json_out out(line);
    out.begin_array();
    out.integer(s.frame);
    if (s.status) {
        out.integer(static_cast<std::int32_t>(*s.status));
    } else {
        out.null();
    }
    // Counts the fields written so far, which is also the index of the next one in
    // compact_observation_fields. Each block must add exactly as many as it writes, or later
    // fields shift.
    std::size_t written = 2;
    if (s.car) {
        const car_seen& c = *s.car;
        out.number(c.x).number(c.y).number(c.heading).number(c.speed);
        out.number(c.vx).number(c.vy).number(c.yaw_rate).number(c.slip).integer(c.gear);
        written += 9;
    }
    // Pads with nulls up to the given field index, and writes nothing when that index is already
    // reached.
    const auto nulls_to = [&](std::size_t field) {
        for (; written < field; ++written) {
            out.null();
        }
    };
    if (s.track) {
        // The track fills fields 11 to 32: the half width, 20 coordinates and the checkpoint, 22
        // in all.
        nulls_to(11);
        out.number(s.track->half_width);
        for (const auto& p : s.track->ahead) {
            out.number(p[0]).number(p[1]);
        }
        out.integer(s.track->next_checkpoint);
        written += 22;
    }
    if (s.car) {
        // Without a track only 11 fields are out by now, so 22 nulls stand in for it and
        // drift.points still lands at 33.
        nulls_to(33);
        out.integer(s.points).integer(s.multiplier).integer(s.total);
        out.integer(s.lap).integer(s.laps).integer(s.wrong_way ? 1 : 0);
        written += 6;
    }
    if (s.opponent) {
        nulls_to(39);
        out.number(s.opponent->x).number(s.opponent->y).integer(s.opponent->lap);
        written += 3;
    }
    // Completes the array to its full 42 fields: without a car that is 40 nulls after frame and
    // status, without an opponent 3.
    nulls_to(compact_observation_fields.size());
    out.end_array();
}

} // namespace

void control_observation::operator()(engine::world& w, std::string& line) {
    const seen s = look(w, track_hint_);
    if (compact_) {
        write_numbers(s, line);
    } else {
        write_object(s, w.active_scene_name(), line);
    }
}

} // namespace content
