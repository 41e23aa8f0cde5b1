#include "engine/component.hpp"

#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace engine {

world_services& component::services() const {
    return *world_;
}

component::~component() = default;

void* component::operator new(std::size_t size, engine::world& w) {
    return allocate_pooled(&w.component_blocks_, size);
}

void component::operator delete(void* block, engine::world& /*w*/) noexcept {
    release_pooled(block);
}

void* component::operator new(std::size_t size) {
    return allocate_pooled(nullptr, size);
}

void component::operator delete(void* block) noexcept {
    release_pooled(block);
}

void component::set_enabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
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
