#pragma once

#include "engine/component.hpp"
#include "engine/component_lookup.hpp"
#include "engine/handle.hpp"
#include "engine/math.hpp"
#include "engine/pool_allocator.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class world;

// A named object of a scene: tag, active flag, parent, a 2D transform (position with a depth
// z, rotation in degrees about z) and components.
class game_object : public tracked {
public:
    game_object(engine::world& w, std::string name);
    ~game_object() override;

    // A world's objects come from its pool, so a scene's many objects cost the heap nothing
    // each, and its teardown hands their blocks back in one pass.
    static void* operator new(std::size_t size, engine::world& w);
    static void operator delete(void* block, engine::world& w) noexcept;
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    engine::world& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool active);

    game_object* parent() const { return parent_; }
    // Re-parents the object; its world position and rotation stay as they were.
    void set_parent(game_object* parent);
    const std::vector<game_object*>& children() const { return children_; }
    game_object* find_child(std::string_view name) const;

    vec3 local_position() const { return local_position_; }
    void set_local_position(vec3 p) {
        local_position_ = p;
        ++moves_;
    }
    float local_rotation() const { return local_rotation_; }
    void set_local_rotation(float degrees) {
        local_rotation_ = degrees;
        ++moves_;
    }
    vec3 position() const;
    void set_position(vec3 p);
    float rotation() const;
    void set_rotation(float degrees);
    // Direction the object faces: its local +y axis in world space.
    vec2 forward() const;
    // Changes whenever the object's world transform may have: a move or turn of it or of any
    // of its parents, or a new parent. Cheaper to compare than the transform itself.
    // Each count only grows, so the sum along the chain stays put exactly while none of them
    // moves; a new parent counts as a move of the child. Inline: the physics asks it of every
    // wall and zone every step.
    std::uint64_t transform_stamp() const {
        std::uint64_t stamp = 0;
        for (const game_object* o = this; o != nullptr; o = o->parent_) {
            stamp += o->moves_;
        }
        return stamp;
    }

    template <class T, class... Args> T& add(Args&&... args);
    template <class T> T* get() const;
    template <class T> T* get_in_children() const;
    template <class T> std::vector<T*> get_all() const;
    using component_list =
        std::vector<std::unique_ptr<component>, pool_allocator<std::unique_ptr<component>>>;
    const component_list& components() const { return components_; }

    // Destroyed at the end of the frame, with its children.
    void destroy();
    bool marked_for_destruction() const { return doomed_; }
    void keep_across_scene_loads();
    bool kept_across_scene_loads() const { return kept_; }

private:
    friend class world;
    friend class component;

    component& attach(std::unique_ptr<component> c);
    template <class T> T* find_component() const;

    engine::world* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool doomed_ = false;
    bool kept_ = false;
    bool awaiting_build_ = false; // in the world's list of objects its open build wakes
    std::size_t slot_ = 0;        // its place in the world's list of objects
    game_object* parent_ = nullptr;
    std::vector<game_object*> children_;
    vec3 local_position_;
    float local_rotation_ = 0;
    std::uint64_t moves_ = 0; // of the local transform and the parent
    component_list components_;
    mutable component_lookup lookup_;
};

template <class T, class... Args> T& game_object::add(Args&&... args) {
    std::unique_ptr<T> c(new (*world_) T(std::forward<Args>(args)...));
    c->hooks_ = static_cast<std::uint8_t>(hooks_of<T>());
    c->block_bytes_ = component::pooled_bytes(sizeof(T));
    T& ref = *c;
    attach(std::move(c));
    return ref;
}

template <class T> T* game_object::get() const {
    using plain = std::remove_cv_t<T>;
    const void* key = component_lookup::key_of<plain>();
    if (const component_lookup::entry* seen = lookup_.find(key)) {
        return static_cast<plain*>(seen->found);
    }
    plain* found = find_component<plain>();
    lookup_.keep(key, found);
    return found;
}

template <class T> T* game_object::find_component() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
            return t;
        }
    }
    return nullptr;
}

template <class T> T* game_object::get_in_children() const {
    if (T* t = get<T>()) {
        return t;
    }
    for (game_object* child : children_) {
        if (T* t = child->get_in_children<T>()) {
            return t;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> game_object::get_all() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
            found.push_back(t);
        }
    }
    return found;
}

template <class T> T* component::get() const {
    return object_->get<T>();
}

} // namespace engine
