#include "content/scenes/level_scene.hpp"

#include "content/art/opponent_livery.hpp"
#include "content/ghost/ghost_car.hpp"
#include "content/ghost/record_ghost.hpp"
#include "content/ghost/replay_world.hpp"
#include "content/loading/car_catalog.hpp"
#include "content/loading/course_fingerprint.hpp"
#include "content/scenes/chase_camera.hpp"
#include "content/scenes/scene_sound.hpp"
#include "content/scenes/vehicle_binding.hpp"
#include "content/tracks/track_world.hpp"
#include "content/ui/level_ui.hpp"
#include "engine/camera.hpp"
#include "engine/world.hpp"
#include "game/cameras/camera_manager.hpp"
#include "game/laps/lap_system.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/level_play/travel_direction.hpp"
#include "game/level_play/vehicle_report_bridge.hpp"
#include "game/replay/ghost_setting.hpp"
#include "game/replay/replay_files.hpp"
#include "game/replay/replay_recorder.hpp"
#include "vehicle/autopilot.hpp"
#include "vehicle/car_look.hpp"
#include "vehicle/car_prefab.hpp"
#include "vehicle/keyboard_driver.hpp"
#include "vehicle/opponent_driver.hpp"
#include "vehicle/player_driver.hpp"
#include "vehicle/race_line.hpp"
#include "vehicle/reactive_driver.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace content {

namespace {

// The wide view still shows the shortest car (4 m) 32 px long in a 720 px high window.
constexpr float overhead_view_half_height = 45;
constexpr float close_view_half_height = 14;
constexpr float camera_height = -10;
// Opponents grow quicker and pick faster cars level by level (unless a level sets the skill).
constexpr float opponent_base_skill = 0.78f;
constexpr float opponent_skill_per_level = 0.015f;
// A revived car's centre stands this far past its gate's: half the gate, half a car and a
// metre between them.
constexpr double revive_past_gate_m = checkpoint_depth_m / 2.0 + start_half_length_m + 1.0;

int level_number(const track& t) {
    return std::stoi(t.data.scene.substr(5));
}

std::vector<engine::vec2> centre_points(const track& t) {
    std::vector<engine::vec2> points;
    for (const auto& s : t.geometry.line.samples()) {
        points.push_back(to_engine(s.point));
    }
    return points;
}

// A camera of the car's list: disabled until the switcher picks it.
engine::handle<engine::camera> car_camera(engine::game_object& car, const char* name,
                                          float half_height, engine::vec3 offset) {
    auto& obj = car.world().create(name, &car);
    obj.set_local_position(offset);
    auto& cam = obj.add<engine::camera>();
    cam.half_height = half_height;
    cam.depth = 1;
    cam.set_enabled(false);
    return &cam;
}

// Where a revive puts the car: on the centre line just past the last checkpoint it passed in
// order, facing the way the track runs (the start point before the first). Clear of that
// gate, the car does not enter it again, which the lap tracker would take for driving back.
std::function<vehicle::rest_pose(const vehicle::vehicle_controller&)>
rest_point_for(std::shared_ptr<const track> t) {
    return [t](const vehicle::vehicle_controller& car) {
        const auto& gates = t->geometry.checkpoints;
        const auto* laps = car.object().get<velmaro::Lap_System>();
        const int passed = laps != nullptr ? laps->last_checkpoint_passed() : 0;
        if (passed <= 0 || passed > static_cast<int>(gates.size())) {
            const start_pose& start = t->geometry.player_start;
            return vehicle::rest_pose{to_engine(start.position),
                                      rotation_for_heading(start.heading_deg)};
        }
        const auto index = static_cast<std::size_t>(passed - 1);
        const checkpoint_gate& gate = gates[index];
        const checkpoint_gate& next = gates[(index + 1) % gates.size()];
        const centre_line& line = t->geometry.line;
        // Never beyond halfway to the next gate, so the car enters that one driving forward.
        const double past = std::min(revive_past_gate_m, line.ahead(gate.s, next.s) / 2.0);
        const double s = line.wrap(gate.s + past);
        return vehicle::rest_pose{to_engine(line.point_at(s)),
                                  rotation_for_heading(line.heading_deg_at(s))};
    };
}

// Every car of a level reports to the level play controller and offers it its surface.
void bind_to_level(engine::game_object& car) {
    car.add<controller_surface>();
    car.get<vehicle::vehicle_controller>()->set_listener(
        &car.add<velmaro::vehicle_report_bridge>());
}

// The player's car is known only once the level spawns it: the opponent then takes a livery
// that cannot be mistaken for it.
void keep_opponent_apart(const engine::game_object& player) {
    const velmaro::Game_Manager* gm = velmaro::Game_Manager::instance.get();
    auto* rival =
        gm != nullptr && gm->oppo_vehicles1 ? gm->oppo_vehicles1->get<vehicle::livery>() : nullptr;
    if (rival != nullptr) {
        rival->paint(opponent_livery(rival->own, vehicle::body_colour(player)));
    }
}

engine::prefab player_car(const vehicle::car_spec& spec, std::shared_ptr<const track> t,
                          std::shared_ptr<const std::vector<engine::vec2>> line) {
    const float width = static_cast<float>(2 * t->geometry.half_width);
    // The drivers only read the race line: one for all three, made once for the level.
    auto race_line = std::make_shared<const vehicle::race_line>(*line, width);
    return vehicle::car_prefab(spec, [t, line, race_line, width, spec](engine::game_object& car) {
        auto& controller = *car.get<vehicle::vehicle_controller>();
        controller.set_player(true);
        controller.set_rest_point(rest_point_for(t));
        auto& pilot = car.add<vehicle::autopilot>(race_line);
        auto& keys = car.add<vehicle::keyboard_driver>(race_line);
        auto& reactive = car.add<vehicle::reactive_driver>(
            race_line, vehicle::reactive_driver::player_reaction_seconds);
        auto& player = car.add<vehicle::player_driver>();
        player.set_stand_in(&pilot);
        player.set_keyboard_stand_in(&keys);
        player.set_reactive_stand_in(&reactive);
        controller.set_driver(&player);
        bind_to_level(car);
        car.add<velmaro::Lap_System>().isPlayer = true;
        car.add<velmaro::travel_direction>(*line, width);
        vehicle::add_player_marker(car, spec);
        keep_opponent_apart(car);
        auto& cameras = car.add<velmaro::Camera_Manager>();
        cameras.player_Cameras = {
            {},
            car_camera(car, "overhead camera", overhead_view_half_height, {0, 0, camera_height}),
            car_camera(car, "close camera", close_view_half_height, {0, 4, camera_height}),
        };
    });
}

engine::game_object& place_opponent(engine::world& w, const track& t,
                                    const std::vector<vehicle::car_spec>& cars,
                                    std::shared_ptr<const std::vector<engine::vec2>> line) {
    const int level = level_number(t);
    vehicle::car_spec spec = cars[static_cast<std::size_t>(level / 2) % cars.size()];
    if (const auto& livery = t.data.opponent->livery) {
        spec.colour = *livery;
    }
    const float width = static_cast<float>(2 * t.geometry.half_width);
    const float skill = static_cast<float>(t.data.opponent->skill.value_or(
        opponent_base_skill + opponent_skill_per_level * static_cast<float>(level)));
    const engine::prefab opponent =
        vehicle::car_prefab(spec, [line, width, skill](engine::game_object& car) {
            auto& driver = car.add<vehicle::opponent_driver>(*line, width);
            driver.skill = skill;
            // The opponent leaves room for the player's car, whichever one is driven.
            driver.set_traffic([]() -> const vehicle::vehicle_controller* {
                const velmaro::Game_Manager* gm = velmaro::Game_Manager::instance.get();
                const engine::game_object* player = gm != nullptr ? gm->current_car.get() : nullptr;
                return player != nullptr ? player->get<vehicle::vehicle_controller>() : nullptr;
            });
            car.get<vehicle::vehicle_controller>()->set_driver(&driver);
            bind_to_level(car);
            car.add<velmaro::Lap_System>().isPlayer = false;
        });
    const start_pose& start = *t.geometry.opponent_start;
    auto& car = w.instantiate(
        opponent, {static_cast<float>(start.position.x), static_cast<float>(start.position.y), 0},
        rotation_for_heading(start.heading_deg));
    car.set_name("opponent");
    return car;
}

void configure(velmaro::Game_Manager& gm, const track& t) {
    const level_settings& level = t.data.level;
    gm.current_Level_Type = level.current_Level_Type;
    gm.target_Skid_Points = level.target_Skid_Points;
    gm.total_Laps = level.total_Laps;
    gm.total_Positions = level.total_Positions;
    gm.reset_chance = level.reset_chance;
}

// The path of the level's best run when the player wants its ghost and this build can drive
// it again.
std::optional<ghost_path> best_run_path(engine::world& w, const std::string& level,
                                        game_setup setup) {
    const std::filesystem::path best = velmaro::best_replay_path(w.data_dir(), level);
    std::error_code missing;
    if (!velmaro::ghost_shown(w.preferences()) || !std::filesystem::exists(best, missing)) {
        return std::nullopt;
    }
    try {
        return resimulate_ghost_path(velmaro::read_replay_file(best), w.log(), setup);
    } catch (const std::exception& e) {
        w.log().warning(std::string("No ghost: ") + e.what());
        return std::nullopt;
    }
}

// The record the player chose to race, checked before the load; else the player's own best
// (with no holder).
std::optional<record_run> ghost_to_race(engine::world& w, const std::string& level,
                                        game_setup setup) {
    if (std::optional<record_run> record = take_record(w, level)) {
        w.log().message("Racing " + level + "'s record, " + record->holder + "'s run");
        return record;
    }
    std::optional<ghost_path> best = best_run_path(w, level, setup);
    if (!best) {
        return std::nullopt;
    }
    return record_run{level, "", std::move(*best)};
}

} // namespace

void build_level_scene(engine::world& w, const track& t, game_setup setup) {
    // Driven again before this level is built: the game runs one level at a time.
    std::optional<record_run> ghost = ghost_to_race(w, t.data.scene, setup);
    auto shared = std::make_shared<const track>(t);
    auto line = std::make_shared<const std::vector<engine::vec2>>(centre_points(t));
    const track_objects objects = build_track_world(w, t);

    auto& main_camera = w.create("Main Camera");
    main_camera.set_tag("MainCamera");
    const engine::vec3 start = objects.player_start->position();
    main_camera.set_position({start.x, start.y, camera_height});
    const auto& chase = main_camera.add<chase_camera>();
    main_camera.add<engine::camera>().half_height = chase.rest_half_height;
    build_scene_sound(w, main_camera);

    auto& gm_object = w.create("Game_Manager");
    auto& gm = gm_object.add<velmaro::Game_Manager>();
    configure(gm, t);
    gm.instantiate_point = objects.player_start;
    gm.instantiateOpp_point = objects.opponent_start;
    const std::vector<vehicle::car_spec> cars = load_cars(cars_file());
    for (const vehicle::car_spec& spec : cars) {
        gm.all_vehicles.push_back(player_car(spec, shared, line));
    }
    if (objects.opponent_start != nullptr) {
        gm.oppo_vehicles1 = &place_opponent(w, t, cars, line);
    }
    engine::handle<engine::game_object> ghost_object;
    if (ghost) {
        const vehicle::car_spec& spec = cars.at(static_cast<std::size_t>(ghost->path.car));
        ghost_object = &add_ghost_car(w, spec, std::move(ghost->path), gm);
    }
    build_level_ui(w, gm, t, ghost_object, ghost ? ghost->holder : "");

    const velmaro::replay_objective objective = objective_of(gm.current_Level_Type);
    w.create("Replay_Recorder")
        .add<velmaro::replay_recorder>(velmaro::replay_recorder::level_facts{
            t.data.scene, course_fingerprint(t.data.source), objective,
            [setup](const velmaro::replay& best) { return resimulated_total(best, setup); }});
}

void register_level_scenes(engine::world& w, game_setup setup) {
    for (int level = 0; level < track_count; ++level) {
        const std::string scene = track_scene_name(level);
        w.scenes().add(scene, [scene, setup](engine::world& world) {
            build_level_scene(world, load_track(scene), setup);
        });
    }
}

} // namespace content
