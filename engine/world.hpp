#pragma once

#include "engine/frame_renderer.hpp"
#include "engine/frame_timing.hpp"
#include "engine/game_object.hpp"
#include "engine/hook_lists.hpp"
#include "engine/key_focus.hpp"
#include "engine/physics_hooks.hpp"
#include "engine/prefab.hpp"
#include "engine/routine.hpp"
#include "engine/routine_pool.hpp"
#include "engine/scenes.hpp"
#include "engine/world_config.hpp"
#include "engine/world_services.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The engine: every object of the running scene, the frame loop and the services.
//
// One frame, in order: input (back key, button presses, driving axes); time; fixed physics
// steps of 0.02 s of scaled time (component steps, world step, contact events); first-frame
// calls then per-frame steps in creation order; delayed calls that are due; routines waiting
// for the next frame; late steps and rendering; end of frame (destruction, scene loads).
// The services, the clock and the scene's name are its world_services.
class world : public world_services {
public:
    explicit world(world_config config);
    ~world();
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    // Runs one frame of dt unscaled seconds. Returns false once the game has quit.
    bool run_frame(const frame_input& in, float dt = default_frame_seconds);
    bool run_frame(float dt = default_frame_seconds) { return run_frame(frame_input{}, dt); }
    bool has_quit() const { return quit_done_; }

    // Objects.
    game_object& create(std::string name, game_object* parent = nullptr);
    game_object& instantiate(const prefab& p, vec3 position, float rotation);
    // Active objects only.
    game_object* find(std::string_view name) const;
    game_object* find_with_tag(std::string_view tag) const;
    std::vector<game_object*> find_all_with_tag(std::string_view tag) const;
    template <class T> std::vector<T*> find_components(bool include_inactive = false) const;
    const std::vector<std::unique_ptr<game_object>>& objects() const { return objects_; }

    // Scenes.
    scene_list& scenes() { return scenes_; }
    const scene_list& scenes() const { return scenes_; }
    // Carried out at the end of the frame; an unknown scene is refused with an error.
    void load_scene(std::string_view name);
    void load_scene(int index);
    // Loads at once; for start-up and tests, outside a frame. False when the scene is not in
    // the build list, or its boot step or its build failed (each logged as an error).
    bool load_scene_now(std::string_view name);
    // Runs once before every scene load's new objects are built (the boot step of a run).
    void set_boot_step(std::function<void(world&)> step) { boot_step_ = std::move(step); }

    // Time.
    int fixed_steps_last_frame() const { return fixed_steps_last_frame_; }
    // The scaled time and the part of a fixed step not yet run: a replay starts its
    // re-simulation from the clock its level was loaded at.
    struct clock_state {
        double time = 0;
        double fixed_accumulator = 0;
    };
    clock_state clock() const { return {scaled_time_, fixed_accumulator_}; }
    void set_clock(clock_state c) {
        scaled_time_ = c.time;
        fixed_accumulator_ = c.fixed_accumulator;
    }

    // Physics and drawing.
    void set_physics(std::unique_ptr<physics_system> physics);
    physics_system* physics() const { return physics_.get(); }
    void set_renderer(frame_renderer* renderer) { renderer_ = renderer; }

    // The button the keys' focus rests on, if any (drawn with a ring).
    const button* focused_button() const;

    // Runs fn and logs an exception as an error naming the object and the callback.
    void guarded(const component& c, const char* what, const std::function<void()>& fn);
    template <class F> void guarded_call(const component& c, const char* what, F&& fn);

private:
    friend class component;
    friend class game_object;

    // What the routine phase reads of every routine each frame, kept small and apart from
    // the names, which only starts, stops and error messages read.
    enum class routine_state : unsigned char {
        waiting,
        running,        // its step is on the stack
        stop_requested, // stopped while running: it ends when its step returns
    };
    struct routine_entry {
        coro::handle<routine::promise_type> coro; // null once it has ended or was stopped
        routine_state state = routine_state::waiting;
    };
    // Beside routines_, index for index.
    struct routine_label {
        component* owner;
        std::string name;
    };
    struct delayed_call {
        component* owner;
        std::string name;
        double due;
        unsigned long long order;
        std::function<void()> call;
        bool dead = false;
    };

    // Lifecycle plumbing.
    void registered(component& c);
    void activate(component& c);
    void deactivate(component& c);
    void hierarchy_changed(game_object& root, bool now_active);
    void defer_activation(game_object& obj);
    void begin_build() { ++building_; }
    void end_build();
    // Destroys obj and its children at once; a child goes with its parent without leaving the
    // parent's list one by one.
    void destroy_now(game_object& obj, bool with_parent = false);
    void destroy_marked();
    // The destruction at the end of the frame looks from here on for doomed trees.
    void doomed_at(std::size_t slot) { doomed_from_ = std::min(doomed_from_, slot); }
    // Closes the gaps destroyed objects and components left in the world's lists.
    void compact_lists();
    // False when the boot step or the scene's build failed.
    bool perform_scene_load(int index);
    // Spare routine frames and routine entries, made at build time so that routines started
    // in a frame need no memory from the heap.
    void make_room_for_frames();
    static constexpr std::size_t spare_routines = 64;
    // How far ahead the frame's walks ask the cache for the components and routine frames
    // they reach next: far enough to hide a miss behind the calls between.
    static constexpr std::size_t prefetch_distance = 16;

    // Routines and delayed calls.
    void start_routine(component& owner, std::string name, routine r);
    // One step of the routine at index; resume also counts it among the steps on the stack,
    // which the routine phase does once for all of its own.
    void resume(std::size_t index);
    void step(std::size_t index);
    void finish(std::size_t index);
    void drop_dead_routines();
    void stop_routines(component& owner, std::string_view name, bool all);
    bool has_routine(const component& owner, std::string_view name) const;
    void add_delayed(component& owner, std::string name, float delay, std::function<void()> call);
    void cancel_delayed(component& owner, std::string_view name);
    bool has_delayed(const component& owner, std::string_view name) const;
    void forget(component& owner);

    // Frame phases.
    void input_phase(const frame_input& in);
    void physics_phase();
    void update_phase();
    void delayed_phase();
    void routine_phase();
    void late_phase();
    void end_phase();
    void press_at(vec2 point);
    void press_named(std::string_view name);
    void press_by_key(key k);
    // Calls the hook on each live, started component whose type overrides it, in creation
    // order; components added meanwhile wait for the next time.
    template <class Call> void visit(component_hook hook, const char* what, Call call);

    std::unique_ptr<physics_system> physics_;
    frame_renderer* renderer_ = nullptr;

    // Before the objects and routines, so they outlive every frame and component they hold.
    routine_pool routine_frames_;
    routine_pool component_blocks_;
    // Apart from the components, so the frame's walk over those reads none of these.
    routine_pool component_places_;
    routine_pool object_blocks_;
    std::vector<std::unique_ptr<game_object>> objects_;
    std::vector<component*> components_;
    hook_lists hooked_;
    bool components_dirty_ = false;
    bool objects_dirty_ = false;
    std::vector<component*> pending_start_;
    std::vector<component*> starting_;
    std::vector<game_object*> built_;
    int building_ = 0;
    static constexpr std::size_t none_doomed = std::numeric_limits<std::size_t>::max();
    // The first place in objects_ where a doomed object may be, none_doomed when there is none.
    std::size_t doomed_from_ = none_doomed;

    std::vector<routine_entry> routines_;
    std::vector<routine_label> routine_labels_;
    int running_routines_ = 0;
    bool dead_routines_ = false;
    // The routines there were when the frame began; those started since are after them and
    // wait for the next frame's routine phase.
    std::size_t routines_before_frame_ = 0;
    std::vector<delayed_call> delayed_;
    unsigned long long next_delayed_order_ = 0;

    scene_list scenes_;
    std::optional<int> pending_scene_;
    std::function<void(world&)> boot_step_;
    bool booted_ = false;

    key_focus focus_;

    double fixed_accumulator_ = 0;
    int fixed_steps_last_frame_ = 0;
    bool quit_done_ = false;
};

template <class T> std::vector<T*> world::find_components(bool include_inactive) const {
    std::vector<T*> found;
    for (component* c : components_) {
        if (c == nullptr || c->destroyed_) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c); t && (include_inactive || c->is_active_and_enabled())) {
            found.push_back(t);
        }
    }
    return found;
}

template <class F> void world::guarded_call(const component& c, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log_.error(c.object().name() + ": " + what + " failed: " + e.what());
    } catch (...) {
        log_.error(c.object().name() + ": " + what + " failed");
    }
}

} // namespace engine
