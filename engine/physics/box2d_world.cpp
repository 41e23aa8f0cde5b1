/*
 * Mirrors enabled rigid bodies and colliders in a Box2D world and carries state both ways around
 * each step. Settings, forces and outside moves go in, Box2D solves, and the resulting motion is
 * written back to the objects. Contact callbacks only count touches and queue events;
 * dispatch_events() later calls the components, so no game code runs inside the solver. Box2D's
 * user data holds raw pointers to heap-allocated records, so a record must outlive its fixtures. A
 * collider hangs on the nearest body at or above its object, or gets a static body of its own.
 */
#include "engine/physics/box2d_world.hpp"

#include "engine/game_object.hpp"
#include "engine/physics/box2d_physics.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/fixture_shapes.hpp"
#include "engine/world.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Game code moved the object when its transform differs from what the last step wrote.
constexpr float moved_distance = 1e-4f;
constexpr float moved_degrees = 1e-3f;
// Floor for the mass given to Box2D, which would turn a dynamic body's mass of zero or less into 1
// kg.
constexpr float min_body_mass = 1e-3f;
// Inertia per kilogram of a body without shapes (a point mass would spin freely).
constexpr float bare_inertia_per_kg = 1;
// Room for the touches and events of a busy step, so steady play allocates nothing.
constexpr std::size_t expected_contacts = 64;

b2Vec2 to_b2(vec2 v) {
    return {v.x, v.y};
}

bool moved(vec2 now, vec2 synced) {
    return std::abs(now.x - synced.x) > moved_distance ||
           std::abs(now.y - synced.y) > moved_distance;
}

bool turned(float now, float synced) {
    return std::abs(now - synced) > moved_degrees;
}

// Only the root's flag counts: a flag set on a child has no effect here, and a whole tree stays or
// goes together.
bool kept_across_loads(const game_object& obj) {
    const game_object* root = &obj;
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    return root->kept_across_scene_loads();
}

bool within(const game_object& obj, const game_object& ancestor) {
    for (const game_object* o = &obj; o != nullptr; o = o->parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

box2d_world::box2d_world(world& w)
    : world_(w), b2_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(*this) {
    b2_->SetContactListener(&listener_);
    touches_.reserve(expected_contacts);
    events_.reserve(expected_contacts);
    dispatching_.reserve(expected_contacts);
}

box2d_world::~box2d_world() {
    // Box2D holds a bare pointer to the listener, so it is taken off before the members start to
    // be destroyed.
    b2_->SetContactListener(nullptr);
}

void box2d_world::listener::BeginContact(b2Contact* contact) {
    owner_.begin_contact(*contact);
}
void box2d_world::listener::EndContact(b2Contact* contact) {
    owner_.end_contact(*contact);
}

// The order matters: whatever game code changed since the last step must reach Box2D before it
// solves, and the results are read back only afterwards. Reading back first would overwrite the
// game's own moves.
void box2d_world::step(float seconds) {
    for (auto& r : bodies_) {
        push_settings(*r);
    }
    // One flag for the whole world spares quiet steps from looking at each collider's flag. It is
    // cleared before the loop, which then handles every collider marked so far.
    const bool materials_changed = std::exchange(materials_changed_, false);
    for (auto& r : colliders_) {
        if (materials_changed && r->material_changed) {
            r->material_changed = false;
            sync_material(*r);
        }
        // Walls and zones stand still: most steps compare their stamp and go on.
        if (r->static_body != nullptr && r->object->transform_stamp() != r->synced_stamp) {
            follow_static(*r);
        }
    }
    b2_->Step(seconds, box2d_velocity_iterations, box2d_position_iterations);
    for (auto& r : bodies_) {
        pull_motion(*r);
    }
}

void box2d_world::push_settings(body_record& r) {
    rigid_body& rb = *r.component;
    b2Body& b = *r.body;
    const vec2 position = r.object->position().xy();
    const float rotation = r.object->rotation();
    // The synced values are what the last step wrote, so a difference means that something else
    // moved the object. They are left as they are here, since pull_motion() renews them after the
    // solve.
    if (moved(position, r.synced_position) || turned(rotation, r.synced_rotation)) {
        b.SetTransform(to_b2(position), rotation * degrees_to_radians);
    }
    // SetType makes Box2D recompute the mass from the fixtures, so the rigid body's own mass has
    // to be applied again. The old velocity is dropped in both directions of the change.
    if (rb.kinematic() != r.kinematic) {
        r.kinematic = rb.kinematic();
        b.SetType(r.kinematic ? b2_kinematicBody : b2_dynamicBody);
        b.SetLinearVelocity({0, 0});
        b.SetAngularVelocity(0);
        apply_mass(r);
    }
    if (rb.mass != r.mass) {
        apply_mass(r);
    }
    b.SetLinearDamping(rb.linear_damping);
    b.SetAngularDamping(rb.angular_damping);
    // All three requests are taken before the kinematic branch, which returns without applying
    // them. Forces on a kinematic body therefore do nothing in this step.
    const bool velocity_changed = rb.take_velocity_change();
    const vec2 force = rb.take_force();
    const float torque = rb.take_torque();
    if (r.kinematic) {
        b.SetLinearVelocity({0, 0});
        b.SetAngularVelocity(0);
        return;
    }
    // Velocity is written only on request; otherwise Box2D's own value carries on from the last
    // solve without a trip through degrees and back.
    if (velocity_changed) {
        b.SetLinearVelocity(to_b2(rb.velocity()));
        b.SetAngularVelocity(rb.angular_velocity() * degrees_to_radians);
    }
    b.ApplyForceToCenter(to_b2(force), true);
    b.ApplyTorque(torque, true);
    const constraints frozen = rb.frozen();
    if (frozen == constraints::none) {
        return;
    }
    b2Vec2 v = b.GetLinearVelocity();
    if (has(frozen, constraints::freeze_position_x)) {
        v.x = 0;
    }
    if (has(frozen, constraints::freeze_position_y)) {
        v.y = 0;
    }
    b.SetLinearVelocity(v);
    if (has(frozen, constraints::freeze_rotation)) {
        b.SetAngularVelocity(0);
    }
    // Zeroing the velocity is not enough, because forces and contacts can still push the body
    // during the solve. The pose is noted here, after any move by game code has gone in, and
    // pull_motion() puts the frozen parts back to it.
    r.held_position = {b.GetPosition().x, b.GetPosition().y};
    r.held_angle = b.GetAngle();
}

void box2d_world::pull_motion(body_record& r) {
    b2Body& b = *r.body;
    b2Vec2 p = b.GetPosition();
    float angle = b.GetAngle();
    b2Vec2 v = b.GetLinearVelocity();
    float w = b.GetAngularVelocity();
    const constraints frozen = r.component->frozen();
    if (!r.kinematic && frozen != constraints::none) {
        if (has(frozen, constraints::freeze_position_x)) {
            p.x = r.held_position.x;
            v.x = 0;
        }
        if (has(frozen, constraints::freeze_position_y)) {
            p.y = r.held_position.y;
            v.y = 0;
        }
        if (has(frozen, constraints::freeze_rotation)) {
            angle = r.held_angle;
            w = 0;
        }
        // The corrected pose goes back into the body as well as the object, or the next solve
        // would start from the drifted one.
        b.SetTransform(p, angle);
        b.SetLinearVelocity(v);
        b.SetAngularVelocity(w);
    }
    game_object& obj = *r.object;
    // Box2D knows only x and y, so the object keeps its own depth.
    obj.set_position({p.x, p.y, obj.position().z});
    obj.set_rotation(angle * radians_to_degrees);
    // Read back from the object, not copied from p: under a parent the pose is stored as a local
    // one, and rounding on the way could otherwise look like a move in the next push_settings().
    r.synced_position = obj.position().xy();
    r.synced_rotation = obj.rotation();
    r.component->store_motion({v.x, v.y}, w * radians_to_degrees);
    r.component->store_touching(touches_solid(b));
}

// Box2D keeps a contact as soon as two bounding boxes overlap, so being in the list is no proof of
// touching. Zones do not count as solid.
bool box2d_world::touches_solid(b2Body& b) {
    for (b2ContactEdge* e = b.GetContactList(); e != nullptr; e = e->next) {
        const b2Contact& c = *e->contact;
        if (c.IsTouching() && !c.GetFixtureA()->IsSensor() && !c.GetFixtureB()->IsSensor()) {
            return true;
        }
    }
    return false;
}

// A collider's trigger flag and surface may change after it joined the world.
void box2d_world::sync_material(collider_record& r) {
    const collider& c = *r.component;
    if (c.is_trigger() == r.trigger && c.friction() == r.friction &&
        c.restitution() == r.restitution) {
        return;
    }
    r.trigger = c.is_trigger();
    r.friction = c.friction();
    r.restitution = c.restitution();
    b2Body* body = r.owner != nullptr ? r.owner->body : r.static_body;
    // A chain collider stays solid even when flagged as a trigger, so its fixtures are never made
    // sensors here.
    const bool chain = dynamic_cast<const chain_collider*>(&c) != nullptr;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        // A body can carry the fixtures of several colliders; the user data picks out those of
        // this one.
        if (f->GetUserData().pointer == reinterpret_cast<uintptr_t>(&r)) {
            f->SetSensor(r.trigger && !chain);
            f->SetFriction(r.friction);
            f->SetRestitution(r.restitution);
        }
    }
    // Box2D mixes surfaces when a contact is made; touching pairs take the new values now.
    for (b2ContactEdge* e = body->GetContactList(); e != nullptr; e = e->next) {
        e->contact->ResetFriction();
        e->contact->ResetRestitution();
    }
}

void box2d_world::follow_static(collider_record& r) {
    const game_object& obj = *r.object;
    // The stamp is taken even when the move is too small to pass on, but the synced pose is not,
    // so small moves add up. With a limit of 0.0001, a first move of 0.00006 is ignored and a
    // second one makes 0.00012, which goes through.
    r.synced_stamp = obj.transform_stamp();
    const vec2 position = obj.position().xy();
    const float rotation = obj.rotation();
    if (moved(position, r.synced_position) || turned(rotation, r.synced_rotation)) {
        r.static_body->SetTransform(to_b2(position), rotation * degrees_to_radians);
        r.synced_position = position;
        r.synced_rotation = rotation;
    }
}

// Fixtures carry density 1 for their shape; the body then gets its rigid body's mass, with
// the centre of mass at the object's origin (where rigid_body applies its forces).
void box2d_world::apply_mass(body_record& r) {
    // The requested mass is stored, not the floored one, and for kinematic bodies too.
    // push_settings() compares against it, so a mass of 0 is not applied anew in every step.
    r.mass = r.component->mass;
    if (r.kinematic) {
        return;
    }
    b2MassData data;
    r.body->GetMassData(&data);
    const float mass = std::max(r.component->mass, min_body_mass);
    const bool has_shapes = r.body->GetFixtureList() != nullptr && data.mass > 0;
    // Inertia grows in proportion to mass for a fixed shape: shapes that weigh 4 with inertia 2,
    // set to a mass of 10, get 2 * (10 / 4) = 5.
    data.I = has_shapes ? data.I * (mass / data.mass) : mass * bare_inertia_per_kg;
    data.mass = mass;
    data.center = {0, 0};
    r.body->SetMassData(&data);
}

// Walks outward from the object itself, so the nearest body wins when bodies are nested. Null
// means that no enabled body lies on the way to the root.
box2d_world::body_record* box2d_world::owning_body(const game_object& obj) {
    for (const game_object* o = &obj; o != nullptr; o = o->parent()) {
        for (auto& r : bodies_) {
            if (r->object == o) {
                return r.get();
            }
        }
    }
    return nullptr;
}

void box2d_world::attach_fixtures(collider_record& r) {
    game_object& obj = r.component->object();
    r.trigger = r.component->is_trigger();
    r.friction = r.component->friction();
    r.restitution = r.component->restitution();
    r.material_changed = false;
    body_record* owner = owning_body(obj);
    if (owner != nullptr) {
        const float base_rotation = owner->object->rotation();
        const vec2 arm = obj.position().xy() - owner->object->position().xy();
        // The offset is expressed in the body's own frame. With the body at (10, 0) turned by 90
        // degrees and the collider at (10, 2), the arm (0, 2) turned by -90 degrees becomes (2,
        // 0).
        const body_offset at{rotate(arm, -base_rotation), obj.rotation() - base_rotation};
        add_collider_fixtures(*r.component, *owner->body, at, &r);
        r.owner = owner;
        r.body_object = owner->object_handle;
        // Adding fixtures makes Box2D recompute the body's mass from their density, so the rigid
        // body's mass is put back.
        apply_mass(*owner);
        return;
    }
    r.synced_position = obj.position().xy();
    r.synced_rotation = obj.rotation();
    r.synced_stamp = obj.transform_stamp();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = to_b2(r.synced_position);
    def.angle = r.synced_rotation * degrees_to_radians;
    b2Body* body = b2_->CreateBody(&def);
    // The record does not know the new body yet, so a failure has to destroy it here or it would
    // stay in the world without an owner.
    try {
        add_collider_fixtures(*r.component, *body, {}, &r);
    } catch (...) {
        b2_->DestroyBody(body);
        throw;
    }
    r.static_body = body;
    r.body_object = handle<game_object>(&obj);
}

// Removes the collider's fixtures from its owner, or its static body as a whole. Pass reweigh as
// false when the owner is about to be destroyed, since its mass no longer matters.
void box2d_world::detach_fixtures(collider_record& r, bool reweigh) {
    if (r.owner != nullptr) {
        b2Body* body = r.owner->body;
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr;) {
            // The next fixture is fetched first because DestroyFixture frees the current one.
            b2Fixture* next = f->GetNext();
            if (f->GetUserData().pointer == reinterpret_cast<uintptr_t>(&r)) {
                body->DestroyFixture(f);
            }
            f = next;
        }
        if (reweigh) {
            apply_mass(*r.owner);
        }
        r.owner = nullptr;
    } else if (r.static_body != nullptr) {
        b2_->DestroyBody(r.static_body);
        r.static_body = nullptr;
    }
    r.body_object.reset();
}

void box2d_world::body_enabled(rigid_body& rb) {
    for (auto& r : bodies_) {
        if (r->component == &rb) {
            return;
        }
    }
    game_object& obj = rb.object();
    auto record = std::make_unique<body_record>();
    body_record& r = *record;
    r.component = &rb;
    r.object = &obj;
    r.object_handle = handle<game_object>(&obj);
    r.synced_position = obj.position().xy();
    r.synced_rotation = obj.rotation();
    r.kinematic = rb.kinematic();
    r.mass = rb.mass;
    r.held_position = r.synced_position;
    r.held_angle = r.synced_rotation * degrees_to_radians;
    b2BodyDef def;
    def.type = r.kinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = to_b2(r.synced_position);
    def.angle = r.held_angle;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
    r.body = b2_->CreateBody(&def);
    // The record must be in the list before the loop below, since owning_body() searches it.
    bodies_.push_back(std::move(record));
    // Colliders already enabled below this object now belong to the new body.
    for (auto& c : colliders_) {
        // The second test leaves colliders alone that have a nearer body of their own between them
        // and this object. The others leave their static or outer body and join this one.
        if (within(c->component->object(), obj) && owning_body(c->component->object()) == &r) {
            detach_fixtures(*c, true);
            attach_fixtures(*c);
        }
    }
    apply_mass(r);
}

void box2d_world::body_disabled(rigid_body& rb) {
    auto it = std::find_if(bodies_.begin(), bodies_.end(),
                           [&](const auto& r) { return r->component == &rb; });
    if (it == bodies_.end()) {
        return;
    }
    body_record& r = **it;
    std::vector<collider_record*> orphans;
    for (auto& c : colliders_) {
        if (c->owner == &r) {
            detach_fixtures(*c, false);
            // Reattaching waits until the record is erased; before that, owning_body() would find
            // the dying body again.
            orphans.push_back(c.get());
        }
    }
    b2_->DestroyBody(r.body);
    bodies_.erase(it);
    // Colliders left behind fall back to an outer body or stand still on their own.
    for (collider_record* c : orphans) {
        world_.guarded(*c->component, "collider", [&] { attach_fixtures(*c); });
    }
    reset_if_empty();
}

void box2d_world::collider_enabled(collider& shape) {
    for (auto& c : colliders_) {
        if (c->component == &shape) {
            return;
        }
    }
    auto record = std::make_unique<collider_record>();
    record->component = &shape;
    record->object = &shape.object();
    record->component_handle = handle<collider>(&shape);
    record->owner = nullptr;
    record->static_body = nullptr;
    collider_record& r = *record;
    // Fixtures store the record's address, which stays the same when the vector grows because the
    // vector holds pointers. If attaching fails, the record is still the last one and pop_back()
    // removes it.
    colliders_.push_back(std::move(record));
    try {
        attach_fixtures(r);
    } catch (...) {
        colliders_.pop_back();
        throw;
    }
}

void box2d_world::collider_disabled(collider& shape) {
    auto it = std::find_if(colliders_.begin(), colliders_.end(),
                           [&](const auto& c) { return c->component == &shape; });
    if (it == colliders_.end()) {
        return;
    }
    detach_fixtures(**it, true);
    // Detaching ends the live contacts, which lowers their counts; this drops whatever is left.
    // Touches are keyed by record address, and a later record may be given the same address.
    forget_touches(it->get());
    colliders_.erase(it);
    reset_if_empty();
}

void box2d_world::collider_material_changed(collider& shape) {
    for (auto& c : colliders_) {
        if (c->component == &shape) {
            c->material_changed = true;
            materials_changed_ = true;
            return;
        }
    }
}

void box2d_world::scene_unloading() {
    // Colliders go before bodies, because detaching one reaches through its owner to that owner's
    // b2Body.
    for (auto it = colliders_.begin(); it != colliders_.end();) {
        if (kept_across_loads((*it)->component->object())) {
            ++it;
            continue;
        }
        detach_fixtures(**it, false);
        forget_touches(it->get());
        it = colliders_.erase(it);
    }
    for (auto it = bodies_.begin(); it != bodies_.end();) {
        if (kept_across_loads(*(*it)->object)) {
            ++it;
            continue;
        }
        b2_->DestroyBody((*it)->body);
        it = bodies_.erase(it);
    }
    // Queued contacts are dropped altogether, including those between objects that are kept.
    events_.clear();
    reset_if_empty();
}

// A world without bodies starts afresh, so a reloaded scene steps exactly as it did first.
void box2d_world::reset_if_empty() {
    if (!bodies_.empty() || !colliders_.empty()) {
        return;
    }
    b2_->SetContactListener(nullptr);
    b2_ = std::make_unique<b2World>(b2Vec2(0, 0));
    // The listener is set per b2World, so the new one has to be given it again.
    b2_->SetContactListener(&listener_);
    touches_.clear();
}

int& box2d_world::touch_count(const collider_record* a, const collider_record* b) {
    // The lower address goes first, so both orders of a pair share one entry; end_contact() sorts
    // the same way. A missing pair starts at 0. The returned reference holds only until touches_
    // next changes.
    if (b < a) {
        std::swap(a, b);
    }
    for (touch& t : touches_) {
        if (t.a == a && t.b == b) {
            return t.count;
        }
    }
    touches_.push_back({a, b, 0});
    return touches_.back().count;
}

void box2d_world::forget_touches(const collider_record* r) {
    std::erase_if(touches_, [&](const touch& t) { return t.a == r || t.b == r; });
}

// Box2D reports every touching child shape (each edge of a wall); the game hears of the
// first touch between two colliders only, until they part again.
void box2d_world::begin_contact(b2Contact& contact) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    auto* ra = reinterpret_cast<collider_record*>(fa->GetUserData().pointer);
    auto* rb = reinterpret_cast<collider_record*>(fb->GetUserData().pointer);
    if (ra == nullptr || rb == nullptr || (fa->IsSensor() && fb->IsSensor())) {
        return;
    }
    // Puts the sensor on side a, which dispatch_events() relies on to tell the zone from what
    // entered it.
    if (fb->IsSensor()) {
        std::swap(fa, fb);
        std::swap(ra, rb);
    }
    // A box that lies across two edges of one wall begins two contacts: the count goes to 1 and
    // queues an event, then to 2 and queues none. Once both have ended the entry is gone, and the
    // next touch is reported again.
    if (++touch_count(ra, rb) > 1) {
        return;
    }
    contact_event e{ra->component_handle,
                    rb->component_handle,
                    ra->body_object,
                    rb->body_object,
                    fa->IsSensor(),
                    0,
                    0,
                    0};
    // Sensor contacts have no manifold points, so their speeds stay 0. A solid pair was not
    // swapped above, so fa is still Box2D's fixture A and the normal's direction holds.
    if (!e.trigger) {
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        e.points = contact.GetManifold()->pointCount;
        for (int i = 0; i < e.points; ++i) {
            const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(manifold.points[i]);
            const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(manifold.points[i]);
            // The fastest point counts. If a moves at (3, 4) against a resting b with normal (1,
            // 0), the relative speed is 5 and the normal speed 3; a pair that moves apart keeps a
            // normal speed of 0.
            e.relative_speed = std::max(e.relative_speed, (va - vb).Length());
            // The manifold's normal points from a to b: a closes in along it.
            e.normal_speed = std::max(e.normal_speed, b2Dot(va - vb, manifold.normal));
        }
    }
    events_.push_back(std::move(e));
}

void box2d_world::end_contact(b2Contact& contact) {
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    const auto* ra = reinterpret_cast<const collider_record*>(fa->GetUserData().pointer);
    const auto* rb = reinterpret_cast<const collider_record*>(fb->GetUserData().pointer);
    if (ra == nullptr || rb == nullptr || (fa->IsSensor() && fb->IsSensor())) {
        return;
    }
    if (rb < ra) {
        std::swap(ra, rb);
    }
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        if (touches_[i].a == ra && touches_[i].b == rb) {
            if (--touches_[i].count <= 0) {
                // The last entry fills the hole, as the order of touches_ carries no meaning.
                touches_[i] = touches_.back();
                touches_.pop_back();
            }
            return;
        }
    }
}

void box2d_world::dispatch_events() {
    // Swapping gives the loop a list that new events cannot grow while it is walked, and both
    // buffers keep their capacity.
    dispatching_.swap(events_);
    for (const contact_event& e : dispatching_) {
        collider* a = e.a.get();
        collider* b = e.b.get();
        game_object* ao = e.a_object.get();
        game_object* bo = e.b_object.get();
        // Checked for each event at its turn, because a handler of an earlier one may have
        // destroyed or disabled either side.
        if (a == nullptr || b == nullptr || ao == nullptr || bo == nullptr ||
            !a->is_active_and_enabled() || !b->is_active_and_enabled()) {
            continue;
        }
        if (e.trigger) {
            // a is the zone: the entering object hears of it, then the zone of what entered.
            notify_trigger(*bo, *a);
            notify_trigger(*ao, *b);
            continue;
        }
        // Each side is told of the other one; the speeds are the same for both, as they describe
        // the pair.
        notify_collision(*ao,
                         collision{e.b_object, e.b, e.points, e.relative_speed, e.normal_speed});
        notify_collision(*bo,
                         collision{e.a_object, e.a, e.points, e.relative_speed, e.normal_speed});
    }
    dispatching_.clear();
}

void box2d_world::notify_trigger(game_object& target, collider& other) {
    const auto& components = target.components();
    // Walked by index with the size read anew each round, since a handler may add components to
    // this object and an iterator would not survive the vector growing.
    for (std::size_t i = 0; i < components.size(); ++i) {
        component* c = components[i].get();
        if (c->is_active_and_enabled()) {
            world_.guarded_call(*c, "on_trigger_enter", [&] { c->on_trigger_enter(other); });
        }
    }
}

void box2d_world::notify_collision(game_object& target, const collision& hit) {
    const auto& components = target.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        component* c = components[i].get();
        if (c->is_active_and_enabled()) {
            world_.guarded_call(*c, "on_collision_enter", [&] { c->on_collision_enter(hit); });
        }
    }
}

void install_box2d_physics(world& w) {
    auto physics = std::make_unique<box2d_world>(w);
    // The reference is taken before ownership moves to the world, and is used below to enrol what
    // already exists.
    box2d_world& installed = *physics;
    w.set_physics(std::move(physics));
    // Bodies come first, so that colliders find their owner at once instead of getting a static
    // body that is then torn down again.
    for (rigid_body* rb : w.find_components<rigid_body>()) {
        installed.body_enabled(*rb);
    }
    for (collider* c : w.find_components<collider>()) {
        w.guarded(*c, "collider", [&] { installed.collider_enabled(*c); });
    }
}

} // namespace engine
