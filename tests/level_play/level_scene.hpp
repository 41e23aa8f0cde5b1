/*
 * Gives level-play tests a world they can step one frame at a time. Constructing a level_scene
 * hooks up event recording, registers build() as the scene's builder and loads the scene, which
 * fills the pointers the tests read. A test then runs frames until the car has spawned, dismisses
 * the objective panel, and feeds the game through helpers that call its report functions and
 * trigger handlers directly. Results are read back from the objects, from the fake controller's
 * stored values, or from the recorded events.
 */
#pragma once

// A small hand-built level for frame-stepped tests: a Game_Manager with its dialogues and
// texts, a fake car template (fake controller, rigid body, lap tracker, camera switcher), an
// optional opponent, checkpoints, flags and the HUD objects the lap tracker looks up.

#include "engine/camera.hpp"
#include "engine/physics/box2d_physics.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics_hooks.hpp"
#include "engine/rigid_body.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "game/cameras/camera_manager.hpp"
#include "game/laps/lap_system.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/level_play/vehicle_report_bridge.hpp"
#include "game/platform/vehicle_surface.hpp"
#include "game/progress/data_utility.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace level_test {

// Records what level play asks of a car's controller.
class fake_vehicle : public velmaro::vehicle_surface {
public:
    explicit fake_vehicle(bool player) : player_(player) {}

    // The count lets a test tell an engine that was never touched from one switched on and off
    // again.
    void toggle_engine() override {
        running_ = !running_;
        ++toggles;
    }
    bool engine_running() const override { return running_; }
    float top_speed() const override { return top_speed_; }
    void set_top_speed(float kmh) override { top_speed_ = kmh; }
    bool stability_assist() const override { return assist_; }
    void set_stability_assist(bool on) override { assist_ = on; }
    float min_steer_angle() const override { return min_angle_; }
    float max_steer_angle() const override { return max_angle_; }
    void set_steer_angles(float min_degrees, float max_degrees) override {
        min_angle_ = min_degrees;
        max_angle_ = max_degrees;
    }
    float min_steer_rate() const override { return min_rate_; }
    float max_steer_rate() const override { return max_rate_; }
    void set_steer_rates(float min_rate, float max_rate) override {
        min_rate_ = min_rate;
        max_rate_ = max_rate;
    }
    // Returns a reference to the live set-up, so a held result changes with the next set_slide().
    const vehicle::slide_setup& slide() const override { return slide_; }
    void set_slide(const vehicle::slide_setup& s) override { slide_ = s; }
    float speed() const override { return speed_; }
    void set_speed(float kmh) override { speed_ = kmh; }
    int current_gear() const override { return gear_; }
    void set_current_gear(int gear) override { gear_ = gear; }
    float brake_input() const override { return brake_; }
    void set_brake_input(float v) override { brake_ = v; }
    float handbrake_input() const override { return handbrake_; }
    void set_handbrake_input(float v) override { handbrake_ = v; }
    bool is_player() const override { return player_; }
    // Only notes the name; no routine runs, so a test checks the request and not its effect.
    void request_routine(std::string_view name) override { requested.emplace_back(name); }

    int toggles = 0;
    std::vector<std::string> requested;
    vehicle::slide_setup slide_;

private:
    bool player_;
    bool running_ = false;
    // Tests take these starting values as "left alone": 200 for top speed, and 20/20 degrees at
    // rate 2 for steering. Changing one means changing the expected tables too.
    float top_speed_ = 200.0f;
    bool assist_ = false;
    float min_angle_ = 20.0f;
    float max_angle_ = 20.0f;
    float min_rate_ = 2.0f;
    float max_rate_ = 2.0f;
    float speed_ = 50.0f;
    int gear_ = 3;
    float brake_ = 0.0f;
    float handbrake_ = 0.0f;
};

// One event as the sink saw it. Names and values are copied into strings because the sink is
// handed views that need not outlive the call.
struct recorded_event {
    unsigned long long frame;
    std::string event;
    std::map<std::string, std::string> fields;
};

// Each field has a default, so a test names only what it changes, as in {.car = 1}. Designated
// initializers must follow declaration order, so moving a field can break callers that set
// several.
struct level_options {
    std::string scene = "Level0";
    velmaro::LevelType type = velmaro::LevelType::SimpleDrift;
    int positions = 5;
    int laps = 2;
    int target = 2000;
    int extra_cameras = 2; // cameras on the car besides entry 0
    bool opponent = false;
    int flags = 0;
    bool wrong_way = true;
    bool finish_line = true;
    int car = 0;   // the progress store's Current_Player
    int drift = 0; // its PlayerCurrentDrift
    // A progress store object in the scene, as the run's boot step makes one.
    bool progress_store = false;
    // Box2D physics: trigger zones and cars' bodies meet as in a real level.
    bool physics = false;
};

// Turns any event value into text so that tests can compare plain strings. Numbers go through
// std::to_string, so a double of 1.5 reads "1.500000".
inline std::string event_text(const engine::event_value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string_view>) {
                // A string_view has no std::to_string overload, so it needs its own branch.
                return std::string(x);
            } else if constexpr (std::is_same_v<T, bool>) {
                // Without this branch a bool would be promoted to int and read "1" or "0".
                return x ? "true" : "false";
            } else {
                return std::to_string(x);
            }
        },
        v);
}

// Holds the world and plain pointers to objects inside it, which are good only while that world
// and its scene live. The sink, the scene builder and the continue button all capture "this", so a
// scene must stay where it was constructed and not be copied or moved.
class level_scene {
public:
    using object = engine::game_object;

    explicit level_scene(level_options o = {})
        : opts(std::move(o)),
          w({.data_dir = test_support::scratch_dir(), .seed = 1, .echo_log = false}) {
        // Set before the scene loads, so events sent during loading are recorded as well.
        w.events().set_sink(
            [this](std::string_view event, std::initializer_list<engine::event_field> fields) {
                // The frame number is taken as the event arrives, which lets a test check when
                // something happened as well as whether it did.
                recorded_event e{w.frame_count(), std::string(event), {}};
                for (const auto& f : fields) {
                    e.fields[std::string(f.key)] = event_text(f.value);
                }
                events.push_back(std::move(e));
            });
        // This only registers the builder; build() runs when the scene is loaded below.
        w.scenes().add(opts.scene, [this](engine::world&) { build(); });
        // Physics has to be in place before build() adds the bodies and trigger zones.
        if (opts.physics) {
            engine::install_box2d_physics(w);
        }
        w.load_scene_now(opts.scene);
        // After the progress store has loaded its (fresh) save.
        velmaro::Data_Utility::Current_Player = opts.car;
        // Both are static and outlive this scene, so they are written even at their defaults;
        // otherwise one test's car or upgrade would carry over into the next.
        velmaro::Data_Utility::PlayerCurrentDrift = opts.drift;
    }

    // Runs frames until the player's car exists and "count_down" is running: the frame the
    // objective phase begins.
    void run_until_count_down() {
        // The limit of 120 frames turns a level that never gets this far into a failed test
        // instead of an endless loop. Stopping at the first frame with the routine running gives
        // tests a fixed point to count from.
        for (int i = 0; i < 120 && !gm->is_routine_running("count_down"); ++i) {
            w.run_frame();
        }
        // ASSERT_TRUE returns from this helper only, so the calling test carries on after a
        // failure. It also requires the function to return void.
        ASSERT_TRUE(gm->is_routine_running("count_down"));
    }

    // The level as the player sees it after tapping to continue.
    void start_driving() {
        run_until_count_down();
        // Calls the handler directly, so unlike press() it uses up no frame.
        gm->Tap_ToContinue();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            w.run_frame();
        }
    }
    // The key counts as pressed for this single frame; later frames get fresh input.
    void key_back() {
        engine::frame_input in;
        in.keys_down.push_back(engine::key::back);
        w.run_frame(in);
    }
    // The name must be the one a button was registered with, such as "Tap_ToContinue" in build().
    // The press costs one frame, which matters to tests that count them.
    void press(const std::string& name) {
        engine::frame_input in;
        in.named_presses.push_back(name);
        w.run_frame(in);
    }

    // There is no car until the manager has spawned one, so this and the car_ helpers below may be
    // used only after run_until_count_down().
    object& car() const { return *gm->current_car; }
    fake_vehicle& car_ctrl() const { return *car().get<fake_vehicle>(); }
    engine::rigid_body& car_body() const { return *car().get<engine::rigid_body>(); }
    velmaro::Lap_System& car_laps() const { return *car().get<velmaro::Lap_System>(); }
    velmaro::Camera_Manager& car_cameras() const { return *car().get<velmaro::Camera_Manager>(); }
    // A drift of n physics steps, as the player's controller reports it.
    void drift(int steps) const {
        for (int i = 0; i < steps; ++i) {
            // The report carries just the player flag, so the steps count without the car moving
            // or a frame passing.
            velmaro::report_drift_step(car_ctrl().is_player());
        }
    }
    void grip() const { velmaro::report_grip_step(car_ctrl().is_player()); }
    void crash() const { velmaro::report_collision(car_ctrl().is_player()); }

    // The car's collider enters the zone.
    void enter(velmaro::Lap_System& tracker, object& zone) const {
        // Hands the zone's collider straight to the tracker, so laps can be driven without physics
        // and without placing the car.
        tracker.on_trigger_enter(*zone.get<engine::collider>());
    }
    void enter_checkpoint(velmaro::Lap_System& tracker, int number) const {
        // Checkpoints are numbered from 1 but stored from 0, so number 1 is element 0. A number
        // out of range makes at() throw, 0 included, because -1 turns into a huge index.
        enter(tracker, *checkpoints.at(static_cast<std::size_t>(number - 1)));
    }
    // Visits the checkpoints in rising order, 1 to 5 by default, once each.
    void drive_lap(velmaro::Lap_System& tracker) const {
        for (int i = 1; i <= opts.positions; ++i) {
            enter_checkpoint(tracker, i);
        }
    }

    // Lists the statuses in the order they were announced. A "state" event without a "status"
    // field makes at() throw.
    std::vector<std::string> states() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.event == "state") {
                out.push_back(e.fields.at("status"));
            }
        }
        return out;
    }
    // Returns copies, so the result stays valid when later frames add to the events and the vector
    // reallocates.
    std::vector<recorded_event> events_named(std::string_view name) const {
        std::vector<recorded_event> out;
        for (const auto& e : events) {
            if (e.event == name) {
                out.push_back(e);
            }
        }
        return out;
    }

    level_options opts;
    engine::world w;
    std::vector<recorded_event> events;

    velmaro::Game_Manager* gm = nullptr;
    velmaro::Data_Utility* store = nullptr;
    object* hud = nullptr;
    object* pause = nullptr;
    object* complete = nullptr;
    object* failed = nullptr;
    object* respawn = nullptr;
    object* respawn_button = nullptr;
    object* watch_button = nullptr;
    object* loading_panel = nullptr;
    object* map = nullptr;
    object* objective = nullptr;
    object* drift_bg = nullptr;
    engine::text* skid_text = nullptr;
    engine::text* crash_reason_text = nullptr;
    engine::text* total_text = nullptr;
    engine::text* combo_text = nullptr;
    engine::text* loading_text = nullptr;
    engine::text* watch_text = nullptr;
    engine::text* cash_text = nullptr;
    engine::text* level_total_text = nullptr;
    engine::text* flag_failed_text = nullptr;
    engine::text* flag_complete_text = nullptr;
    engine::text* objective_text = nullptr;
    engine::text* hud_flags = nullptr;
    std::map<std::string, object*> marks;
    object* start_point = nullptr;
    object* opp_point = nullptr;
    object* opponent = nullptr;
    object* wrong_way = nullptr;
    object* finish = nullptr;
    object* main_camera = nullptr;
    std::vector<object*> checkpoints;
    std::vector<object*> flags;

private:
    object& panel(const std::string& name, object* parent = nullptr) {
        object& o = w.create(name, parent);
        o.add<engine::ui_rect>();
        return o;
    }
    // The text sits on a panel of its own; only the text component is returned, as that is what
    // the manager's fields take.
    engine::text* label(const std::string& name, object* parent) {
        return &panel(name, parent).add<engine::text>();
    }
    object& zone(const std::string& name, const std::string& tag, engine::vec3 at,
                 engine::vec2 size) {
        object& o = w.create(name);
        o.set_tag(tag);
        o.set_position(at);
        // As a trigger the zone reports contact without blocking the car.
        o.add<engine::box_collider>(size).set_trigger(true);
        return o;
    }

    void build() {
        if (opts.progress_store) {
            store = &w.create("Data_Utility").add<velmaro::Data_Utility>();
        }
        // These containers belong to the scene object and not to the world, so a second load would
        // otherwise add to pointers left from the first.
        checkpoints.clear();
        flags.clear();
        marks.clear();
        main_camera = &w.create("Main Camera");
        main_camera->set_tag("MainCamera");
        main_camera->add<engine::camera>();

        object& canvas = panel("Canvas");
        hud = &panel("gamePlayDialogue", &canvas);
        // Starts hidden so that a test can see the tap to continue bring it up.
        hud->set_active(false);
        drift_bg = &panel("driftBg", hud);
        drift_bg->set_active(false);
        skid_text = label("skid_text", hud);
        total_text = label("Totalskid_text", hud);
        combo_text = label("comboText", hud);
        crash_reason_text = label("crash_reason_text", hud);
        map = &panel("map", hud);
        // Looked up by name when the cars start, so they stay active outside the HUD.
        hud_flags = label("Totalflagtext", &canvas);
        wrong_way = &panel("wrongway", &canvas);
        // The warning's object stays active while its image and animator are off, so it can be
        // found by name without being seen.
        wrong_way->add<engine::image>().set_enabled(false);
        wrong_way->add<engine::animator>().set_enabled(false);
        if (!opts.wrong_way) {
            // Renaming makes a search for "wrongway" come up empty while the pointer kept here
            // stays usable.
            wrong_way->set_name("no warning here");
        }
        // This dialogue and the complete and failed ones are left active on purpose: the start
        // test expects them hidden after one frame, which shows that the game did it.
        pause = &panel("pauseDialogue", &canvas);
        complete = &panel("completeDialogue", &canvas);
        level_total_text = label("Current_Skid_Points", complete);
        cash_text = label("Total_Skid_Points", complete);
        flag_complete_text = label("flagCollected_text_Completed", complete);
        failed = &panel("failedDialogue", &canvas);
        flag_failed_text = label("flagCollected_text", failed);
        for (const char* name : {"drift_points_tick", "drift_points_cross", "position_tick",
                                 "position_cross", "flag_tick", "flag_cross"}) {
            // Stored under the object's own name, so a table of names can reach each mark.
            marks[name] = &panel(name, failed);
        }
        respawn = &panel("respawnDialogue", &canvas);
        respawn->set_active(false);
        respawn_button = &panel("respawn_Button", respawn);
        watch_button = &panel("watchVideo_Button", respawn);
        watch_text = label("watch_video_text", respawn);
        loading_text = label("loading_text", respawn);
        loading_panel = &panel("loading_panel", &canvas);
        loading_panel->set_active(false);
        objective = &panel("game_Objective_obj", &canvas);
        objective->set_active(false);
        objective_text = label("Game_Objective_Text", objective);
        // Any non-empty caption would do; it is there so that a test can see it being cleared.
        objective_text->value = "Drift 2000 points";

        start_point = &w.create("instantiate_point");
        // Away from the origin and turned by 90, so a car spawned without regard to this point
        // would be noticed.
        start_point->set_position({10, 20, 0});
        start_point->set_rotation(90);
        opp_point = &w.create("instantiateOpp_point");
        opp_point->set_position({14, 20, 0});
        opp_point->set_rotation(90);

        // Named "1" upwards and set 10 apart: with five positions they lie at y = 10 to 50, each 6
        // wide and 1 deep.
        for (int i = 1; i <= opts.positions; ++i) {
            checkpoints.push_back(
                &zone(std::to_string(i), "LapCollider", {0, float(i) * 10, 0}, {6, 1}));
        }
        // Flags stand beside the checkpoints at x = 5, with y = 0, 7, 14 and so on.
        for (int i = 0; i < opts.flags; ++i) {
            flags.push_back(
                &zone("flag " + std::to_string(i), "flag", {5, float(i) * 7, 0}, {1, 1}));
        }
        if (opts.finish_line) {
            finish = &w.create("finish");
        }

        object& controller = w.create("GameManager");
        // The manager comes after the objects it refers to, and each reference is set by hand
        // before build() returns and the first frame runs.
        gm = &controller.add<velmaro::Game_Manager>();
        gm->current_Level_Type = opts.type;
        gm->total_Positions = opts.positions;
        gm->total_Laps = opts.laps;
        gm->target_Skid_Points = opts.target;
        gm->gamePlayDialogue = hud;
        gm->pauseDialogue = pause;
        gm->completeDialogue = complete;
        gm->failedDialogue = failed;
        gm->respawnDialogue = respawn;
        gm->respawn_Button = respawn_button;
        gm->watchVideo_Button = watch_button;
        gm->loading_panel = loading_panel;
        gm->map = map;
        gm->game_Objective_obj = objective;
        gm->driftBg = drift_bg;
        gm->watch_video_text = watch_text;
        gm->skid_text = skid_text;
        gm->Totalskid_text = total_text;
        gm->comboText = combo_text;
        gm->crash_reason_text = crash_reason_text;
        gm->loading_text = loading_text;
        gm->Current_Skid_Points = level_total_text;
        gm->Total_Skid_Points = cash_text;
        gm->Game_Objective_Text = objective_text;
        gm->drift_points_tick = marks["drift_points_tick"];
        gm->drift_points_cross = marks["drift_points_cross"];
        gm->position_tick = marks["position_tick"];
        gm->position_cross = marks["position_cross"];
        gm->flag_tick = marks["flag_tick"];
        gm->flag_cross = marks["flag_cross"];
        gm->flagCollected_text = flag_failed_text;
        gm->flagCollected_text_Completed = flag_complete_text;
        gm->instantiate_point = start_point;
        gm->instantiateOpp_point = opp_point;
        // Two templates let the selected car matter: Current_Player 1 is expected to spawn "car
        // 1".
        for (int car = 0; car < 2; ++car) {
            gm->all_vehicles.push_back(car_template("car " + std::to_string(car)));
        }
        // The opponent is placed in the scene directly instead of being spawned from a template,
        // so it exists from loading on. Its controller and lap tracker are both marked as not the
        // player's.
        if (opts.opponent) {
            opponent = &w.create("opponent");
            opponent->set_position(opp_point->position());
            opponent->add<fake_vehicle>(false);
            opponent->add<engine::rigid_body>();
            opponent->add<engine::box_collider>(engine::vec2{2, 4});
            opponent->add<velmaro::Lap_System>().isPlayer = false;
            gm->oppo_vehicles1 = opponent;
        }
        // A child of the objective panel, so it is active in the scene only while that panel is
        // shown. Its name is what press() has to send.
        w.create("Objective continue", objective).add<engine::button>("Tap_ToContinue", [this] {
            gm->Tap_ToContinue();
        });
    }

    engine::prefab car_template(const std::string& name) {
        const int extra = opts.extra_cameras;
        // The count is copied into the lambda because the template is used later, when the car
        // spawns, after this function has returned.
        return {name, [extra](object& root) {
                    engine::world& world = root.world();
                    root.add<fake_vehicle>(true);
                    root.add<engine::rigid_body>();
                    root.add<engine::box_collider>(engine::vec2{2, 4});
                    root.add<velmaro::Lap_System>().isPlayer = true;
                    auto& switcher = root.add<velmaro::Camera_Manager>();
                    // Entry 0 has no camera of its own; the views added below start at entry 1, so
                    // two extra cameras give three entries.
                    switcher.player_Cameras.emplace_back(nullptr);
                    for (int i = 0; i < extra; ++i) {
                        // Parented to the car, so each view travels with it.
                        object& view = world.create("view " + std::to_string(i + 1), &root);
                        switcher.player_Cameras.emplace_back(&view.add<engine::camera>());
                    }
                }};
    }
};

} // namespace level_test
