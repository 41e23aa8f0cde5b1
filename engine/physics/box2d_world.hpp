#pragma once

#include "engine/handle.hpp"
#include "engine/math.hpp"
#include "engine/physics_hooks.hpp"
#include "engine/rigid_body.hpp"

#include <box2d/box2d.h>
#include <memory>
#include <vector>

namespace engine {

class world;
class game_object;

// The Box2D world behind engine::physics_system. Box2D is locked while it steps, so contacts
// are only recorded then and delivered by dispatch_events().
class box2d_world final : public physics_system {
public:
    explicit box2d_world(world& w);
    ~box2d_world() override;
    box2d_world(const box2d_world&) = delete;
    box2d_world& operator=(const box2d_world&) = delete;

    void step(float seconds) override;
    void dispatch_events() override;
    void scene_unloading() override;
    void body_enabled(rigid_body& body) override;
    void body_disabled(rigid_body& body) override;
    void collider_enabled(collider& shape) override;
    void collider_disabled(collider& shape) override;
    void collider_material_changed(collider& shape) override;

private:
    struct body_record {
        rigid_body* component;
        game_object* object;
        handle<game_object> object_handle;
        b2Body* body;
        vec2 synced_position;
        float synced_rotation;
        bool kinematic;
        float mass;
        vec2 held_position; // before the step, for frozen axes
        float held_angle;
    };
    struct collider_record {
        collider* component;
        const game_object* object; // the collider's own
        handle<collider> component_handle;
        body_record* owner;              // null: the collider has its own static body
        b2Body* static_body;             // owned when owner is null
        handle<game_object> body_object; // the object of the body carrying the collider
        vec2 synced_position;            // of a static collider's object
        float synced_rotation;
        std::uint64_t synced_stamp; // its transform stamp then
        bool trigger;
        float friction;
        float restitution;
        bool material_changed = false; // since the last step
    };
    struct touch {
        const collider_record* a;
        const collider_record* b;
        int count;
    };
    struct contact_event {
        handle<collider> a;
        handle<collider> b;
        handle<game_object> a_object; // the object whose body carries the collider
        handle<game_object> b_object;
        bool trigger;
        int points;
        float relative_speed;
        float normal_speed;
    };
    class listener final : public b2ContactListener {
    public:
        explicit listener(box2d_world& owner) : owner_(owner) {}
        void BeginContact(b2Contact* contact) override;
        void EndContact(b2Contact* contact) override;

    private:
        box2d_world& owner_;
    };

    void begin_contact(b2Contact& contact);
    void end_contact(b2Contact& contact);
    int& touch_count(const collider_record* a, const collider_record* b);
    void forget_touches(const collider_record* r);

    void push_settings(body_record& r);
    void pull_motion(body_record& r);
    static bool touches_solid(b2Body& b);
    void sync_material(collider_record& r);
    // A static collider whose transform stamp changed: its body moves where its object is.
    void follow_static(collider_record& r);
    void apply_mass(body_record& r);
    void attach_fixtures(collider_record& r);
    void detach_fixtures(collider_record& r, bool reweigh);
    body_record* owning_body(const game_object& obj);
    void notify_trigger(game_object& target, collider& other);
    void notify_collision(game_object& target, const collision& hit);
    void reset_if_empty();

    world& world_;
    std::unique_ptr<b2World> b2_;
    listener listener_;
    std::vector<std::unique_ptr<body_record>> bodies_;
    std::vector<std::unique_ptr<collider_record>> colliders_;
    bool materials_changed_ = false; // some record's material_changed is set
    std::vector<touch> touches_;
    std::vector<contact_event> events_;
    std::vector<contact_event> dispatching_;
};

} // namespace engine
