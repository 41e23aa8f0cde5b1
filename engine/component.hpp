#pragma once

#include "engine/handle.hpp"
#include "engine/pool_allocator.hpp"
#include "engine/routine.hpp"
#include "engine/routine_pool.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class world;
class world_services;
class game_object;
class collider;
struct collision;

// Base of every behaviour attached to a game object. The engine calls the lifecycle hooks at
// the fixed moments of the frame (see world.hpp); exceptions thrown from them are logged and
// end only that call.
class component : public tracked {
public:
    component() = default;
    ~component() override;

    // A world's components come from its pool of blocks, side by side in the order they are
    // added, so the frame's walk over them reads memory in order (game_object::add). A block
    // has no header: the component keeps its size, and the destroying delete reads it before
    // the destructor runs.
    static void* operator new(std::size_t size, engine::world& w);
    static void operator delete(void* block, engine::world& w) noexcept;
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;
    static void operator delete(component* c, std::destroying_delete_t) noexcept;
    // The block size a component of size bytes keeps, for its pool: 0 where the pool hands
    // it to the heap.
    static constexpr std::uint16_t pooled_bytes(std::size_t bytes) {
        return bytes <= routine_pool::largest_frame ? static_cast<std::uint16_t>(bytes) : 0;
    }

    game_object& object() const { return *object_; }
    // Kept beside the object: components ask for it every frame.
    engine::world& world() const { return *world_; }
    // The world's services, clock and scene name (engine/world_services.hpp): all that most
    // components use of it.
    world_services& services() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const;
    // Its start has run (in the first frame it was live).
    bool started() const { return started_; }

    template <class T> T* get() const;

    // Routines: the first step runs inside this call, up to its first wait.
    void start_routine(std::string name, routine r);
    // Stops every routine of that name on this component; from inside a routine's own step the
    // stop takes effect when that step returns.
    void stop_routine(std::string_view name);
    void stop_all_routines();
    bool is_routine_running(std::string_view name) const;

    // Delayed calls wait seconds of scaled time; a time scale of 0 holds them.
    void invoke(std::string name, float delay_seconds, std::function<void()> call);
    void cancel_invoke(std::string_view name);
    bool is_invoking(std::string_view name) const;

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixed_update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_application_quit() {}
    virtual void on_trigger_enter(collider& /*zone*/) {}
    virtual void on_collision_enter(const collision& /*hit*/) {}

    // The per-step hooks a type may override (component_hook, below).
    static constexpr std::size_t hook_count = 3;

private:
    friend class game_object;
    friend class world;
    friend class hook_lists;

    // Places in the world's lists: four billion components are more than a world holds.
    using slot_index = std::uint32_t;
    static constexpr slot_index no_slot = std::numeric_limits<slot_index>::max();

    // Where the world keeps it, so that its removal is no search: its place among all
    // components, in each hook's list, and among those waiting for their start; its delayed
    // calls still due; its routines' places in the world's list, in start order.
    void attach_to(game_object& obj);

    struct places {
        slot_index slot = no_slot;
        slot_index start_slot = no_slot;
        std::array<slot_index, hook_count> hook_slots{no_slot, no_slot, no_slot};
        std::uint32_t delayed_calls = 0;
        std::vector<std::size_t, pool_allocator<std::size_t>> routine_slots;

        explicit places(routine_pool& pool) : routine_slots(pool_allocator<std::size_t>(pool)) {}
    };

    // All the frame reads of a component, next to the vtable pointer: with its places kept
    // apart, a small component's own fields share this cache line.
    game_object* object_ = nullptr;
    engine::world* world_ = nullptr;
    std::uint8_t hooks_ = 0xff; // the component_hook bits its type overrides
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false; // on_enable has run without a matching on_disable
    bool destroyed_ = false;
    // The size of its block in its world's pool; 0 for one from the heap.
    std::uint16_t block_bytes_ = 0;
    // From the world's pool of places once it is attached.
    places* places_ = nullptr;
};

// The per-step hooks a component's type may override. The frame's phases visit only the
// components whose type has a step of their own for the phase.
enum component_hook : unsigned {
    hook_fixed_update = 1u << 0,
    hook_update = 1u << 1,
    hook_late_update = 1u << 2,
};

// Whether T takes the hook from component itself, unchanged. A hook T (or a base between)
// declares again counts as its own, even where it is private and its address cannot be taken.
template <class T>
concept inherits_fixed_update = std::is_same_v<decltype(&T::fixed_update), void (component::*)()>;
template <class T>
concept inherits_update = std::is_same_v<decltype(&T::update), void (component::*)()>;
template <class T>
concept inherits_late_update = std::is_same_v<decltype(&T::late_update), void (component::*)()>;

template <class T> constexpr unsigned hooks_of() {
    return (inherits_fixed_update<T> ? 0u : unsigned{hook_fixed_update}) |
           (inherits_update<T> ? 0u : unsigned{hook_update}) |
           (inherits_late_update<T> ? 0u : unsigned{hook_late_update});
}

} // namespace engine
