/*
 * Keeps objects in a tree of parents and children, storing position and rotation relative to the
 * parent and working out world values by walking up it. Changes that reach beyond the object, such
 * as its effective activity, its doom or a new component, are reported to the world after the
 * object's own fields are updated. Those fields must be set first, because the world may look at
 * them during the call.
 */
#include "engine/game_object.hpp"

#include "engine/world.hpp"

namespace engine {

// The component list draws on the same pool as pooled objects, even for an object made with plain
// new, so that pool must outlive the object.
game_object::game_object(engine::world& w, std::string name)
    : world_(&w), name_(std::move(name)),
      components_(component_list::allocator_type(w.object_blocks_)) {}

game_object::~game_object() = default;

void* game_object::operator new(std::size_t size, engine::world& w) {
    return allocate_pooled(&w.object_blocks_, size);
}

// The language calls this form only when a constructor throws after the matching new.
void game_object::operator delete(void* block, engine::world& /*w*/) noexcept {
    release_pooled(block);
}

void* game_object::operator new(std::size_t size) {
    return allocate_pooled(nullptr, size);
}

// Serves blocks from either form of new: release_pooled gets just the address.
void game_object::operator delete(void* block) noexcept {
    release_pooled(block);
}

bool game_object::active_in_hierarchy() const {
    for (const game_object* o = this; o != nullptr; o = o->parent_) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

void game_object::set_active(bool active) {
    if (active_ == active) {
        return;
    }
    // Under an inactive parent the switch changes nothing in effect, so it is stored without
    // telling the world.
    const bool parent_active = parent_ == nullptr || parent_->active_in_hierarchy();
    active_ = active;
    if (parent_active) {
        world_->hierarchy_changed(*this, active);
    }
}

void game_object::set_parent(game_object* parent) {
    if (parent == parent_ || parent == this) {
        return;
    }
    // Taken before the parent changes, since both are computed through it. Set again afterwards,
    // they keep the object in place: at x 5 under an unrotated parent at x 2, its local x becomes
    // 3.
    const vec3 world_position = position();
    const float world_rotation = rotation();
    const bool was_active = active_in_hierarchy();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        std::erase(siblings, this);
    }
    parent_ = parent;
    ++moves_;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    set_position(world_position);
    set_rotation(world_rotation);
    const bool now_active = active_in_hierarchy();
    if (was_active != now_active) {
        world_->hierarchy_changed(*this, now_active);
    }
    if (doomed_) {
        // It may be the top of a doomed tree now, where the destruction has passed already.
        world_->doomed_at(slot_);
    }
}

// Searches depth first: a child's whole subtree comes before its next sibling. The object itself
// is not tested.
game_object* game_object::find_child(std::string_view name) const {
    for (game_object* child : children_) {
        if (child->name() == name) {
            return child;
        }
        if (game_object* deeper = child->find_child(name)) {
            return deeper;
        }
    }
    return nullptr;
}

vec3 game_object::position() const {
    if (parent_ == nullptr) {
        return local_position_;
    }
    const vec3 base = parent_->position();
    // The offset turns with the parent, but z is only added. Local (1, 0) under a parent at (10,
    // 5) turned by 180 degrees lies at (9, 5).
    const vec2 offset = engine::rotate(local_position_.xy(), parent_->rotation());
    return {base.x + offset.x, base.y + offset.y, base.z + local_position_.z};
}

void game_object::set_position(vec3 p) {
    ++moves_;
    if (parent_ == nullptr) {
        local_position_ = p;
        return;
    }
    const vec3 base = parent_->position();
    // Undoes position() in reverse order: first the parent's place is subtracted, then its
    // rotation is turned back.
    const vec2 local = engine::rotate(vec2{p.x - base.x, p.y - base.y}, -parent_->rotation());
    local_position_ = {local.x, local.y, p.z - base.z};
}

float game_object::rotation() const {
    // Angles are summed without wrapping: 350 and 20 give 370.
    return parent_ == nullptr ? local_rotation_ : parent_->rotation() + local_rotation_;
}

void game_object::set_rotation(float degrees) {
    local_rotation_ = parent_ == nullptr ? degrees : degrees - parent_->rotation();
    ++moves_;
}

vec2 game_object::forward() const {
    return engine::rotate(vec2{0, 1}, rotation());
}

component& game_object::attach(std::unique_ptr<component> c) {
    c->attach_to(*this);
    // Taken before the move, which leaves c null.
    component& ref = *c;
    components_.push_back(std::move(c));
    // A type no component had may have one now.
    lookup_.clear();
    world_->registered(ref);
    return ref;
}

void game_object::destroy() {
    if (doomed_) {
        return;
    }
    // Set before the world is told and the children are visited, so a repeated call returns at
    // once.
    doomed_ = true;
    world_->doomed_at(slot_);
    for (game_object* child : children_) {
        child->destroy();
    }
}

void game_object::keep_across_scene_loads() {
    // Detached first, because destroying a parent also dooms its children; set_parent keeps its
    // place in the world.
    if (parent_ != nullptr) {
        set_parent(nullptr);
    }
    kept_ = true;
}

} // namespace engine
