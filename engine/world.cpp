/*
 * Takes the world's objects and components through creation, waking, disabling and destruction,
 * and swaps scenes. While a build is open, new objects only gather in built_; the end_build that
 * closes the outermost build wakes them together. Doomed objects stay in the lists until
 * destroy_marked frees them, leaving null entries that compact_lists then closes. Objects and
 * components remember their index in the world's lists, so whatever moves entries must renumber
 * them. Component hooks run through guarded_call, so one that throws is logged and the rest go on.
 */
#include "engine/world.hpp"

#include <algorithm>

namespace engine {

world::world(world_config config) : world_services(std::move(config)) {
    make_room_for_frames();
}

world::~world() {
    // Tear down every object the normal way so components release what they hold.
    for (auto& obj : objects_) {
        if (obj->parent() == nullptr) {
            obj->destroy();
        }
    }
    destroy_marked();
    for (auto& r : routines_) {
        if (r.coro) {
            r.coro.destroy();
        }
    }
}

game_object& world::create(std::string name, game_object* parent) {
    std::unique_ptr<game_object> obj(new (*this) game_object(*this, std::move(name)));
    game_object& ref = *obj;
    ref.slot_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent != nullptr) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    if (building_ > 0) {
        defer_activation(ref);
    }
    return ref;
}

game_object& world::instantiate(const prefab& p, vec3 position, float rotation) {
    // Opened before create, so nothing in the new tree wakes until its position is set and p.build
    // has wired it.
    begin_build();
    game_object& root = create(p.name);
    root.set_position(position);
    root.set_rotation(rotation);
    try {
        if (p.build) {
            p.build(root);
        }
    } catch (...) {
        // Closes the build on the way out too: with building_ left above zero, no component would
        // be activated again.
        end_build();
        throw;
    }
    end_build();
    return root;
}

void world::registered(component& c) {
    c.places_->slot = static_cast<component::slot_index>(components_.size());
    components_.push_back(&c);
    hooked_.add(c);
    if (building_ > 0) {
        defer_activation(c.object());
    } else if (c.object().active_in_hierarchy()) {
        activate(c);
    }
}

void world::defer_activation(game_object& obj) {
    if (!obj.awaiting_build_) {
        obj.awaiting_build_ = true;
        built_.push_back(&obj);
    }
}

void world::end_build() {
    if (--building_ > 0) {
        return;
    }
    // Objects built together wake up together, once all their references are wired.
    std::vector<game_object*> built;
    // Hooks called below may create objects or open builds of their own; those fill the emptied
    // built_, not the list being walked.
    built.swap(built_);
    for (game_object* obj : built) {
        obj->awaiting_build_ = false;
    }
    for (game_object* obj : built) {
        if (!obj->active_in_hierarchy()) {
            continue;
        }
        // The size is read anew on each pass because awake may add components to this object;
        // activating one a second time changes nothing.
        for (std::size_t i = 0; i < obj->components_.size(); ++i) {
            activate(*obj->components_[i]);
        }
    }
}

// Can be called repeatedly: awoken_ lets awake run once, and live_ keeps on_enable from repeating
// until deactivate clears it. Both are set before their hook, so a hook that leads back here does
// not run twice.
void world::activate(component& c) {
    if (building_ > 0) {
        defer_activation(c.object());
        return;
    }
    if (c.destroyed_ || !c.object().active_in_hierarchy()) {
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded_call(c, "awake", [&] { c.awake(); });
    }
    // Tested again because awake may have disabled or destroyed the component or switched its
    // object off.
    if (c.enabled_ && !c.live_ && !c.destroyed_ && c.object().active_in_hierarchy()) {
        c.live_ = true;
        if (!c.started_ && c.places_->start_slot == component::no_slot) {
            c.places_->start_slot = static_cast<component::slot_index>(pending_start_.size());
            pending_start_.push_back(&c);
        }
        guarded_call(c, "on_enable", [&] { c.on_enable(); });
    }
}

void world::deactivate(component& c) {
    if (!c.live_) {
        return;
    }
    c.live_ = false;
    stop_routines(c, {}, true);
    guarded_call(c, "on_disable", [&] { c.on_disable(); });
}

void world::hierarchy_changed(game_object& root, bool now_active) {
    // While a build is open, activation is deferred by activate() until its end.
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        component& c = *root.components_[i];
        if (now_active) {
            activate(c);
        } else {
            deactivate(c);
        }
    }
    for (std::size_t i = 0; i < root.children_.size(); ++i) {
        game_object* child = root.children_[i];
        // A child that is itself switched off was inactive before and stays so: with B off under
        // A, and C under B, a change to A does not reach C.
        if (child->active_self()) {
            hierarchy_changed(*child, now_active);
        }
    }
}

game_object* world::find(std::string_view name) const {
    for (const auto& obj : objects_) {
        // Hooks can search during a destruction pass, when freed objects have left null entries.
        // Among equal names the first in creation order wins.
        if (obj && !obj->doomed_ && obj->name() == name && obj->active_in_hierarchy()) {
            return obj.get();
        }
    }
    return nullptr;
}

game_object* world::find_with_tag(std::string_view tag) const {
    for (const auto& obj : objects_) {
        if (obj && !obj->doomed_ && obj->tag() == tag && obj->active_in_hierarchy()) {
            return obj.get();
        }
    }
    return nullptr;
}

std::vector<game_object*> world::find_all_with_tag(std::string_view tag) const {
    std::vector<game_object*> found;
    for (const auto& obj : objects_) {
        if (obj && !obj->doomed_ && obj->tag() == tag && obj->active_in_hierarchy()) {
            found.push_back(obj.get());
        }
    }
    return found;
}

// Works from the leaves up: children are gone before the object's own components are disabled, and
// all of those are disabled before the first on_destroy.
void world::destroy_now(game_object& obj, bool with_parent) {
    // The children leave the list together: one by one, each would search and shift it.
    const std::vector<game_object*> children = std::move(obj.children_);
    obj.children_.clear();
    for (game_object* child : children) {
        destroy_now(*child, true);
    }
    for (auto& c : obj.components_) {
        deactivate(*c);
    }
    for (auto& c : obj.components_) {
        if (c->awoken_ && !c->destroyed_) {
            guarded_call(*c, "on_destroy", [&] { c->on_destroy(); });
        }
        c->destroyed_ = true;
        // Lookups skip it from now on, also those made by its siblings' on_destroy.
        obj.lookup_.clear();
        forget(*c);
    }
    // With with_parent set, the parent has already emptied its own list.
    if (obj.parent_ != nullptr && !with_parent) {
        std::erase(obj.parent_->children_, &obj);
    }
    obj.parent_ = nullptr;
    obj.children_.clear();
    for (auto& c : obj.components_) {
        hooked_.remove(*c);
        // Entries are blanked, not erased, so other components' indices stay right until
        // compact_lists renumbers them. Comparing the pointer keeps an outdated index from
        // blanking another component's entry.
        if (c->places_->slot < components_.size() && components_[c->places_->slot] == c.get()) {
            components_[c->places_->slot] = nullptr;
            components_dirty_ = true;
        }
        if (c->places_->start_slot < pending_start_.size() &&
            pending_start_[c->places_->start_slot] == c.get()) {
            pending_start_[c->places_->start_slot] = nullptr;
        }
    }
    if (obj.awaiting_build_) {
        // Otherwise end_build would walk a pointer to a freed object.
        std::erase(built_, &obj);
    }
    // The last use of obj: this frees it.
    objects_[obj.slot_].reset();
    objects_dirty_ = true;
}

void world::destroy_marked() {
    // One pass in list order, destroying from the top of each doomed tree (children go with
    // their parent); an object doomed meanwhile at an earlier place sends the pass back there.
    std::size_t i = doomed_from_;
    doomed_from_ = none_doomed;
    while (i < objects_.size()) {
        game_object* obj = objects_[i].get();
        if (obj == nullptr || !obj->doomed_ || (obj->parent_ != nullptr && obj->parent_->doomed_)) {
            ++i;
            continue;
        }
        destroy_now(*obj);
        // If destroying index 7 dooms index 3, min(8, 3) sends the pass back to 3; if it dooms 12,
        // min(8, 12) goes on to 8 and meets 12 later.
        i = std::min(i + 1, doomed_from_);
        doomed_from_ = none_doomed;
    }
    compact_lists();
}

void world::compact_lists() {
    if (objects_dirty_) {
        std::erase(objects_, nullptr);
        // Erasing shifts what follows: from A, null, B, object B moves from index 2 to 1, and
        // destroy_now frees by that index.
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            objects_[i]->slot_ = i;
        }
        objects_dirty_ = false;
    }
    if (components_dirty_) {
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) {
            components_[i]->places_->slot = static_cast<component::slot_index>(i);
        }
        hooked_.compact();
        components_dirty_ = false;
    }
}

void world::load_scene(std::string_view name) {
    // Only notes the index: a later request replaces an earlier one, while an unknown name leaves
    // it as it was.
    if (auto index = scenes_.index_of(name)) {
        pending_scene_ = *index;
        return;
    }
    log_.error("Scene \"" + std::string(name) + "\" is not in the build list");
}

void world::load_scene(int index) {
    if (index < 0 || index >= scenes_.size()) {
        log_.error("Scene index " + std::to_string(index) + " is not in the build list");
        return;
    }
    pending_scene_ = index;
}

bool world::load_scene_now(std::string_view name) {
    auto index = scenes_.index_of(name);
    if (!index) {
        log_.error("Scene \"" + std::string(name) + "\" is not in the build list");
        return false;
    }
    return perform_scene_load(*index);
}

bool world::perform_scene_load(int index) {
    const routine_pool_scope frames(routine_frames_);
    if (physics_) {
        physics_->scene_unloading();
    }
    for (auto& obj : objects_) {
        if (obj->parent() == nullptr && !obj->kept_) {
            obj->destroy();
        }
    }
    destroy_marked();
    // Set after the old objects are gone, so their on_destroy still sees the old scene's index and
    // name.
    active_scene_index_ = index;
    active_scene_name_ = scenes_.name_of(index);
    events_.emit("scene", {{"name", std::string_view(active_scene_name_)}});
    begin_build();
    bool built = true;
    // Each is guarded on its own: an escaping exception would leave the build open for good.
    if (!booted_ && boot_step_) {
        // Set before the call, so a failed boot step is not repeated at the next load.
        booted_ = true;
        try {
            boot_step_(*this);
        } catch (const std::exception& e) {
            built = false;
            log_.error(std::string("Boot step failed: ") + e.what());
        } catch (...) {
            built = false;
            log_.error("Boot step failed");
        }
    }
    try {
        scenes_.builder(index)(*this);
    } catch (const std::exception& e) {
        built = false;
        log_.error("Scene \"" + active_scene_name_ + "\" failed to build: " + e.what());
    } catch (...) {
        built = false;
        log_.error("Scene \"" + active_scene_name_ + "\" failed to build");
    }
    end_build();
    // Comes after end_build, so routines started by waking components count towards the spares.
    make_room_for_frames();
    return built;
}

void world::make_room_for_frames() {
    routine_frames_.reserve_spares();
    routines_.reserve(routines_.size() + spare_routines);
    // The two lists grow side by side: with ten routines, at least 74 fit in both before either
    // reallocates.
    routine_labels_.reserve(routines_.capacity());
}

void world::set_physics(std::unique_ptr<physics_system> physics) {
    physics_ = std::move(physics);
}

void world::guarded(const component& c, const char* what, const std::function<void()>& fn) {
    // An empty fn throws std::bad_function_call, which is logged like any other failure.
    guarded_call(c, what, fn);
}

} // namespace engine
