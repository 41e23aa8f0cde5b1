/*
 * Copies an engine world's rigid bodies and colliders into a plain Box2D world that can be stepped
 * without the engine. After a frame of the engine, record stores its number of fixed steps and the
 * bodies' velocities; replay later sets those velocities in the copy and takes the same number of
 * steps. The constructor fills sources_ and moving_ together, and a frame's bodies follow the same
 * order, so one index means the same body in all three. The engine's bodies must stay alive for as
 * long as record is called.
 */
#include "bench/bare_box2d_world.hpp"

#include "engine/game_object.hpp"
#include "engine/physics/box2d_physics.hpp"
#include "engine/physics/fixture_shapes.hpp"
#include "engine/rigid_body.hpp"
#include "engine/world.hpp"

#include <algorithm>
#include <map>

namespace bench {

namespace {

b2Vec2 to_b2(engine::vec2 v) {
    return {v.x, v.y};
}

// Starts at the object itself and climbs, so the nearest active body wins. A disabled body is
// passed over, and its colliders can fall to one further up; null means that the collider doesn't
// move with any body.
const engine::rigid_body* owning_body(const engine::game_object& obj) {
    for (const engine::game_object* o = &obj; o != nullptr; o = o->parent()) {
        if (const auto* rb = o->get<engine::rigid_body>();
            rb != nullptr && rb->is_active_and_enabled()) {
            return rb;
        }
    }
    return nullptr;
}

} // namespace

bare_box2d_world::bare_box2d_world(const engine::world& w) {
    std::map<const engine::rigid_body*, b2Body*> bodies;
    for (const engine::rigid_body* rb : w.find_components<engine::rigid_body>()) {
        const engine::game_object& obj = rb->object();
        b2BodyDef def;
        def.type = rb->kinematic() ? b2_kinematicBody : b2_dynamicBody;
        def.position = to_b2(obj.position().xy());
        // The engine's angles are in degrees, Box2D's in radians.
        def.angle = obj.rotation() * engine::degrees_to_radians;
        def.linearVelocity = to_b2(rb->velocity());
        def.angularVelocity = rb->angular_velocity() * engine::degrees_to_radians;
        def.linearDamping = rb->linear_damping;
        def.angularDamping = rb->angular_damping;
        // Resting bodies stay awake and so remain part of the work of each step.
        def.allowSleep = false;
        b2Body* body = b2_.CreateBody(&def);
        bodies.emplace(rb, body);
        sources_.push_back(rb);
        moving_.push_back(body);
    }
    for (const engine::collider* c : w.find_components<engine::collider>()) {
        const engine::game_object& obj = c->object();
        const engine::rigid_body* owner = owning_body(obj);
        if (owner == nullptr) {
            // A b2BodyDef is static by default. The body takes the collider's own position and
            // angle, so the fixtures need no offset.
            b2BodyDef def;
            def.position = to_b2(obj.position().xy());
            def.angle = obj.rotation() * engine::degrees_to_radians;
            engine::add_collider_fixtures(*c, *b2_.CreateBody(&def), {}, nullptr);
            continue;
        }
        const engine::game_object& base = owner->object();
        // The offset in world axes, turned back by the body's angle to get it in the body's own
        // axes. With the body at (2, 0) turned by 90 degrees and the collider at (2, 3), the arm
        // (0, 3) becomes (3, 0).
        const engine::vec2 arm = obj.position().xy() - base.position().xy();
        engine::add_collider_fixtures(
            *c, *bodies.at(owner),
            {engine::rotate(arm, -base.rotation()), obj.rotation() - base.rotation()}, nullptr);
    }
    // The rigid body's mass at its object's origin, its shapes' inertia scaled to it.
    for (const auto& [rb, body] : bodies) {
        // Has to follow the loop above, because Box2D recomputes a body's mass when fixtures with
        // density are added. If the shapes give mass 4 and inertia 2 and the rigid body's mass is
        // 10, the inertia becomes 2 * 10 / 4 = 5.
        b2MassData data;
        body->GetMassData(&data);
        // Avoids a division by zero: kinematic bodies report a mass of 0, and Box2D ignores
        // SetMassData for them.
        if (data.mass > 0) {
            data.I *= rb->mass / data.mass;
        }
        data.mass = rb->mass;
        data.center = {0, 0};
        body->SetMassData(&data);
    }
}

// Walks Box2D's linked lists on each call and includes the fixtures of static bodies.
int bare_box2d_world::fixture_count() const {
    int count = 0;
    for (const b2Body* b = b2_.GetBodyList(); b != nullptr; b = b->GetNext()) {
        for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            ++count;
        }
    }
    return count;
}

// Appends one entry per call, also for a frame that took no fixed step; replaying such an entry
// does nothing.
void bare_box2d_world::record(const engine::world& w) {
    frame f{w.fixed_steps_last_frame(), {}};
    f.bodies.reserve(sources_.size());
    for (const engine::rigid_body* rb : sources_) {
        f.bodies.push_back(
            {to_b2(rb->velocity()), rb->angular_velocity() * engine::degrees_to_radians});
    }
    frames_.push_back(std::move(f));
}

// The index must belong to a recorded frame, as it isn't checked. Positions are not reset, so each
// replay carries on from where the last one left the bodies.
void bare_box2d_world::replay(std::size_t i) {
    const frame& f = frames_[i];
    for (int step = 0; step < f.steps; ++step) {
        for (std::size_t b = 0; b < moving_.size(); ++b) {
            // Set again before each step, so velocity changes from contacts in one step don't
            // carry into the next.
            moving_[b]->SetLinearVelocity(f.bodies[b].velocity);
            moving_[b]->SetAngularVelocity(f.bodies[b].angular_velocity);
        }
        b2_.Step(engine::fixed_step_seconds, engine::box2d_velocity_iterations,
                 engine::box2d_position_iterations);
    }
}

} // namespace bench
