/*
 * Advances the world by one frame in a fixed order: input, physics, start and update, delayed
 * calls, routines, late update with rendering, then destruction, scene load and quit. Input runs
 * before the clock moves, so press handlers still read the previous frame's delta and time. The
 * physics, update and late phases share visit, which calls one hook on the live, started
 * components registered for it. Once quit_done_ is set, run_frame does nothing and returns false.
 */
#include "engine/press_reach.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"

namespace engine {

bool world::run_frame(const frame_input& in, float dt) {
    if (quit_done_) {
        return false;
    }
    const routine_pool_scope frames(routine_frames_);
    ++frame_;
    // Routines started from here on already ran their first step in start_routine, so
    // routine_phase stops at this count and leaves them until the next frame.
    routines_before_frame_ = routines_.size();
    input_phase(in);

    unscaled_delta_time_ = dt;
    delta_time_ = dt * time_scale_;
    scaled_time_ += static_cast<double>(delta_time_);
    fixed_accumulator_ += static_cast<double>(delta_time_);

    physics_phase();
    update_phase();
    delayed_phase();
    routine_phase();
    late_phase();
    end_phase();
    return !quit_done_;
}

void world::input_phase(const frame_input& in) {
    input_.begin_frame(in);
    for (vec2 p : in.pointer_presses) {
        press_at(p);
    }
    for (const std::string& name : in.named_presses) {
        press_named(name);
    }
    for (key k : in.keys_down) {
        press_by_key(k);
    }
}

void world::press_by_key(key k) {
    // A full-screen cover takes every key: nothing under it sees one.
    if (screen_cover* cover = covering_screen(*this)) {
        input_.take_key(k);
        guarded_call(*cover, "key", [&] { cover->take_key(k); });
        return;
    }
    const key_focus::outcome o = focus_.on_key(reachable_buttons(*this), k);
    if (o.taken) {
        input_.take_key(k);
    }
    if (button* b = o.press) {
        guarded_call(*b, "button press", [&] { b->click(); });
    }
}

const button* world::focused_button() const {
    return focus_.focused(reachable_buttons(*this));
}

void world::press_at(vec2 point) {
    if (button* top = reachable_button_at(*this, point)) {
        guarded_call(*top, "button press", [&] { top->click(); });
    }
}

void world::press_named(std::string_view name) {
    if (button* b = reachable_button(*this, name)) {
        guarded_call(*b, "button press", [&] { b->click(); });
        return;
    }
    log_.warning("No active button answers to \"" + std::string(name) + "\"");
}

template <class Call> void world::visit(component_hook hook, const char* what, Call call) {
    const std::vector<component*>& list = hooked_.with(hook);
    // The count is taken once and entries are read by index, so components appended during a hook
    // may grow the list but are not visited in this pass.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + prefetch_distance < count) {
            __builtin_prefetch(list[i + prefetch_distance]);
        }
        component* c = list[i];
        if (c != nullptr && c->live_ && c->started_) {
            guarded_call(*c, what, [&] { call(*c); });
        }
    }
}

void world::physics_phase() {
    constexpr double step = static_cast<double>(fixed_step_seconds);
    // Tolerates the rounding of summed frame times so 50 steps fit in 60 frames of 1/60 s.
    constexpr double tolerance = 1e-9;
    int steps = 0;
    // With a 0.02 s step and 1/60 s frames, the first frame runs no step; the second reaches about
    // 0.0333, runs one and carries 0.0133 over.
    while (fixed_accumulator_ + tolerance >= step) {
        fixed_accumulator_ -= step;
        // Past the cap, time is still subtracted but not simulated, so a long frame drops its
        // backlog instead of passing it to later frames.
        if (steps == max_fixed_steps_per_frame) {
            continue;
        }
        ++steps;
        visit(hook_fixed_update, "fixed_update", [](component& c) { c.fixed_update(); });
        if (physics_) {
            physics_->step(fixed_step_seconds);
            physics_->dispatch_events();
        }
    }
    // The tolerance can let a step run slightly early, which leaves a tiny negative remainder.
    if (fixed_accumulator_ < 0) {
        fixed_accumulator_ = 0;
    }
    fixed_steps_last_frame_ = steps;
}

void world::update_phase() {
    starting_.clear();
    // Swapping empties the queue before any start runs, so components queued by a start wait for
    // the next frame.
    starting_.swap(pending_start_);
    for (component* c : starting_) {
        if (c == nullptr) {
            continue; // destroyed before its first frame
        }
        c->places_->start_slot = component::no_slot;
        if (!c->destroyed_ && c->live_ && !c->started_) {
            c->started_ = true;
            guarded_call(*c, "start", [&] { c->start(); });
        }
    }
    starting_.clear();
    visit(hook_update, "update", [](component& c) { c.update(); });
}

void world::late_phase() {
    visit(hook_late_update, "late_update", [](component& c) { c.late_update(); });
    if (renderer_ != nullptr) {
        renderer_->render(*this);
    }
}

void world::end_phase() {
    if (doomed_from_ != none_doomed || components_dirty_ || objects_dirty_) {
        destroy_marked();
    }
    if (pending_scene_) {
        const int index = *pending_scene_;
        // Cleared before loading, so that clearing cannot wipe a request made while the load runs.
        pending_scene_.reset();
        perform_scene_load(index);
    }
    if (platform_.quit_requested() && !quit_done_) {
        // By index: a quit handler may create objects, which grows the list.
        const std::size_t count = components_.size();
        for (std::size_t i = 0; i < count; ++i) {
            component* c = components_[i];
            if (c != nullptr && c->awoken_ && !c->destroyed_) {
                guarded_call(*c, "on_application_quit", [&] { c->on_application_quit(); });
            }
        }
        quit_done_ = true;
    }
}

} // namespace engine
