/*
 * Gives components their memory and ties them to a world. New with a world draws from that world's
 * block pool, plain new from the heap, and delete sends each block back where it came from.
 * attach_to sets the world pointer that services() dereferences, so it has to come first; routines
 * and delayed calls are then handed to the world along with this component.
 */
#include "engine/component.hpp"

#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace engine {

world_services& component::services() const {
    return *world_;
}

component::~component() = default;

void* component::operator new(std::size_t size, engine::world& w) {
    return w.component_blocks_.allocate(size);
}

// Reached only when the component's constructor throws, its size unknown here: a block of the
// pool's chunks stays there until the world goes, a larger one goes back to the heap.
void component::operator delete(void* block, engine::world& w) noexcept {
    if (!w.component_blocks_.owns(block)) {
        ::operator delete(block);
    }
}

void* component::operator new(std::size_t size) {
    return ::operator new(size);
}

void component::operator delete(void* block) noexcept {
    ::operator delete(block);
}

// A destroying delete receives the object still alive and must run the destructor itself.
void component::operator delete(component* c, std::destroying_delete_t) noexcept {
    // Gives the start of the most derived object, even where the component base lies further in.
    void* block = dynamic_cast<void*>(c);
    // Copied out now, since the fields are gone once the destructor has run.
    const std::size_t bytes = c->block_bytes_;
    engine::world* w = c->world_;
    places* p = c->places_;
    c->~component();
    // Null for a component that was never attached; otherwise released after the destructor, which
    // may still use it.
    if (p != nullptr) {
        p->~places();
        w->component_places_.release(p, sizeof(places));
    }
    if (bytes != 0) {
        w->component_blocks_.release(block, bytes);
    } else {
        ::operator delete(block);
    }
}

void component::attach_to(game_object& obj) {
    object_ = &obj;
    world_ = &obj.world();
    places_ =
        new (world_->component_places_.allocate(sizeof(places))) places(world_->component_places_);
}

void component::set_enabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the world is told, so whatever activate or deactivate runs reads the new
    // value.
    enabled_ = enabled;
    if (object_ == nullptr || destroyed_) {
        return;
    }
    if (enabled) {
        world().activate(*this);
    } else {
        world().deactivate(*this);
    }
}

bool component::is_active_and_enabled() const {
    return live_ && !destroyed_ && object_->active_in_hierarchy();
}

void component::start_routine(std::string name, routine r) {
    world().start_routine(*this, std::move(name), std::move(r));
}

void component::stop_routine(std::string_view name) {
    world().stop_routines(*this, name, false);
}

void component::stop_all_routines() {
    world().stop_routines(*this, {}, true);
}

bool component::is_routine_running(std::string_view name) const {
    return world().has_routine(*this, name);
}

void component::invoke(std::string name, float delay_seconds, std::function<void()> call) {
    world().add_delayed(*this, std::move(name), delay_seconds, std::move(call));
}

void component::cancel_invoke(std::string_view name) {
    world().cancel_delayed(*this, name);
}

bool component::is_invoking(std::string_view name) const {
    return world().has_delayed(*this, name);
}

} // namespace engine
