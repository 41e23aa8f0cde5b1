#include "engine/world.hpp"

#include <algorithm>

namespace engine {

void world::start_routine(component& owner, std::string name, routine r) {
    auto coro = r.release();
    if (!coro) {
        return;
    }
    // From awake on, as long as the component is enabled on an active object.
    if (!owner.enabled_ || owner.destroyed_ || !owner.object().active_in_hierarchy()) {
        // A routine cannot run on an inactive component; drop it like the engine it replaces.
        log_.warning(owner.object().name() + ": routine \"" + name +
                     "\" not started: its object is inactive");
        coro.destroy();
        return;
    }
    owner.places_->routine_slots.push_back(routines_.size());
    routines_.push_back({coro});
    routine_labels_.push_back({&owner, std::move(name)});
    resume(routines_.size() - 1);
}

void world::resume(std::size_t index) {
    ++running_routines_;
    step(index);
    --running_routines_;
}

// By index throughout: the step may start routines, which grows the lists.
void world::step(std::size_t index) {
    routines_[index].state = routine_state::running;
    routines_[index].coro.resume();
    routine_entry& r = routines_[index];
    if (r.state == routine_state::stop_requested || r.coro.done()) {
        finish(index);
    } else {
        r.state = routine_state::waiting;
    }
}

void world::finish(std::size_t index) {
    routine_entry& r = routines_[index];
    if (r.coro.done() && r.coro.promise().error) {
        const routine_label& label = routine_labels_[index];
        try {
            std::rethrow_exception(r.coro.promise().error);
        } catch (const std::exception& e) {
            log_.error(label.owner->object().name() + ": routine \"" + label.name +
                       "\" failed: " + e.what());
        } catch (...) {
            log_.error(label.owner->object().name() + ": routine \"" + label.name + "\" failed");
        }
    }
    if (r.state != routine_state::stop_requested) {
        // A stopped one left its owner's list when the stop was asked.
        std::erase(routine_labels_[index].owner->places_->routine_slots, index);
    }
    r.coro.destroy();
    r.coro = {};
    dead_routines_ = true;
}

void world::stop_routines(component& owner, std::string_view name, bool all) {
    // Only the owner's own routines, in the order they were started.
    auto& slots = owner.places_->routine_slots;
    for (std::size_t k = 0; k < slots.size();) {
        const std::size_t i = slots[k];
        if (!all && routine_labels_[i].name != name) {
            ++k;
            continue;
        }
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(k));
        routine_entry& r = routines_[i];
        if (r.state == routine_state::running) {
            // Its step is on the stack: it ends when that step returns.
            r.state = routine_state::stop_requested;
        } else {
            r.coro.destroy();
            r.coro = {};
            dead_routines_ = true;
        }
    }
}

bool world::has_routine(const component& owner, std::string_view name) const {
    return std::any_of(owner.places_->routine_slots.begin(), owner.places_->routine_slots.end(),
                       [&](std::size_t i) { return routine_labels_[i].name == name; });
}

void world::routine_phase() {
    // The phase's steps count as one on the stack: one runs at a time.
    ++running_routines_;
    for (std::size_t i = 0; i < routines_before_frame_; ++i) {
        if (i + prefetch_distance < routines_before_frame_) {
            __builtin_prefetch(routines_[i + prefetch_distance].coro.address());
        }
        const routine_entry& r = routines_[i];
        if (r.coro && r.state == routine_state::waiting) {
            step(i);
        }
    }
    --running_routines_;
    if (dead_routines_ && running_routines_ == 0) {
        drop_dead_routines();
    }
}

// Keeps the order of the rest, and the two lists index for index; each owner's list of its
// routines is written again with the new places.
void world::drop_dead_routines() {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].coro) {
            routine_labels_[i].owner->places_->routine_slots.clear();
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].coro) {
            continue;
        }
        if (kept != i) {
            routines_[kept] = routines_[i];
            routine_labels_[kept] = std::move(routine_labels_[i]);
        }
        routine_labels_[kept].owner->places_->routine_slots.push_back(kept);
        ++kept;
    }
    routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(kept), routines_.end());
    routine_labels_.erase(routine_labels_.begin() + static_cast<std::ptrdiff_t>(kept),
                          routine_labels_.end());
    dead_routines_ = false;
}

void world::add_delayed(component& owner, std::string name, float delay,
                        std::function<void()> call) {
    if (owner.destroyed_) {
        // Its teardown has passed: nothing would cancel the call before the component is gone.
        return;
    }
    delayed_.push_back({&owner, std::move(name), scaled_time_ + static_cast<double>(delay),
                        next_delayed_order_++, std::move(call)});
    ++owner.places_->delayed_calls;
}

void world::cancel_delayed(component& owner, std::string_view name) {
    if (owner.places_->delayed_calls == 0) {
        return;
    }
    for (delayed_call& d : delayed_) {
        if (!d.dead && d.owner == &owner && d.name == name) {
            d.dead = true;
            --owner.places_->delayed_calls;
        }
    }
}

bool world::has_delayed(const component& owner, std::string_view name) const {
    if (owner.places_->delayed_calls == 0) {
        return false;
    }
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const delayed_call& d) {
        return !d.dead && d.owner == &owner && d.name == name;
    });
}

void world::delayed_phase() {
    // Calls scheduled while this phase runs wait for a later frame.
    const unsigned long long last_order = next_delayed_order_;
    for (;;) {
        delayed_call* next = nullptr;
        for (delayed_call& d : delayed_) {
            if (d.dead || d.order >= last_order || d.due > scaled_time_) {
                continue;
            }
            if (next == nullptr || d.due < next->due ||
                (d.due == next->due && d.order < next->order)) {
                next = &d;
            }
        }
        if (next == nullptr) {
            break;
        }
        next->dead = true;
        --next->owner->places_->delayed_calls;
        std::function<void()> call = std::move(next->call);
        component* owner = next->owner;
        const std::string name = next->name;
        guarded_call(*owner, name.c_str(), call);
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const delayed_call& d) { return d.dead; }),
                   delayed_.end());
}

void world::forget(component& owner) {
    stop_routines(owner, {}, true);
    if (owner.places_->delayed_calls == 0) {
        return;
    }
    for (delayed_call& d : delayed_) {
        if (!d.dead && d.owner == &owner) {
            d.dead = true;
        }
    }
    owner.places_->delayed_calls = 0;
}

} // namespace engine
