/*
 * Turns one engine collider into Box2D fixtures on a body. add_collider_fixtures picks a builder
 * by the collider's dynamic type; the builder checks sizes or points, moves them into the body's
 * frame with place and attaches the shape with the settings from fixture_def. The checks run
 * before the first CreateFixture, so a refused collider leaves the body as it was. A chain yields
 * two fixtures with the same user_data, the other shapes one.
 */
#include "engine/physics/fixture_shapes.hpp"

#include "engine/game_object.hpp"
#include "engine/physics/colliders.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float fixture_density = 1; // bodies are rescaled to their rigid body's mass
// Box2D merges points closer than this; chains and polygons need them apart.
constexpr float min_vertex_gap = 0.01f;
constexpr float min_polygon_area = 1e-4f;
constexpr int min_loop_points = 3;
constexpr int min_chain_points = 2;
constexpr int min_polygon_points = 3;

// Turns p first and shifts it second; the other order would swing the position itself around the
// body's origin. With at 180 degrees and position (5, 0), point (1, 0) turns to (-1, 0) and lands
// at (4, 0).
b2Vec2 place(vec2 p, body_offset at) {
    const vec2 q = rotate(p, at.degrees) + at.position;
    return {q.x, q.y};
}

[[noreturn]] void refuse(const collider& c, const char* kind, const char* field,
                         const std::string& why) {
    throw std::invalid_argument(c.object().name() + ": " + kind + " " + field + ": " + why);
}

std::string point_text(vec2 p) {
    std::string text = "(";
    text += std::to_string(p.x);
    text += ", ";
    text += std::to_string(p.y);
    return text += ")";
}

// Needs at least one point, since n - 1 wraps around for an empty open line; the builders check
// their counts first. Only neighbours are compared, and a loop adds the pair from last to first:
// four points make four pairs closed, three open.
void check_gaps(const collider& c, const char* kind, const std::vector<vec2>& points, bool loop) {
    const std::size_t n = points.size();
    const std::size_t pairs = loop ? n : n - 1;
    for (std::size_t i = 0; i < pairs; ++i) {
        const vec2 a = points[i];
        const vec2 b = points[(i + 1) % n];
        if ((b - a).length() < min_vertex_gap) {
            refuse(c, kind, "points",
                   "points " + std::to_string(i) + " " + point_text(a) + " and " +
                       std::to_string((i + 1) % n) + " " + point_text(b) + " are too close");
        }
    }
}

// All turns must share one sign and the area must not vanish. The cross products sum to twice the
// signed area: the unit square starting at (0, 0) gives 0 + 1 + 1 + 0 = 2, halved to 1. The sign
// only tells the winding, hence std::abs.
void check_convex(const polygon_collider& c) {
    const auto& p = c.points;
    const std::size_t n = p.size();
    float area = 0;
    int turn_sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const vec2 a = p[i];
        const vec2 b = p[(i + 1) % n];
        const vec2 d = p[(i + 2) % n];
        area += cross(a, b);
        const float turn = cross(b - a, d - b);
        const int sign = turn > 0 ? 1 : (turn < 0 ? -1 : 0);
        if (sign != 0 && turn_sign != 0 && sign != turn_sign) {
            refuse(c, "polygon_collider", "points",
                   "not convex at point " + std::to_string((i + 1) % n) + " " + point_text(b));
        }
        // A straight corner has turn 0 and leaves the sign alone, so collinear points are accepted
        // between real turns.
        if (sign != 0) {
            turn_sign = sign;
        }
    }
    if (std::abs(area) * 0.5f < min_polygon_area) {
        refuse(c, "polygon_collider", "points",
               "area " + std::to_string(std::abs(area) * 0.5f) + " is too small");
    }
}

// The definition only points at shape, which must therefore live until CreateFixture has made its
// own copy.
b2FixtureDef fixture_def(const collider& c, const b2Shape& shape, void* user_data) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = fixture_density;
    def.friction = c.friction();
    def.restitution = c.restitution();
    def.isSensor = c.is_trigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(user_data);
    return def;
}

void add_box(const box_collider& c, b2Body& body, body_offset at, void* user_data) {
    // Negated comparisons refuse NaN along with zero and negative sizes.
    if (!(c.size.x > 0) || !(c.size.y > 0)) {
        refuse(c, "box_collider", "size", point_text(c.size) + " must be positive");
    }
    b2PolygonShape shape;
    // SetAsBox takes half extents and radians. The two angles add up: an offset of 30 degrees and
    // an own angle of 15 turn the box by 45, but its centre only by 30.
    shape.SetAsBox(c.size.x * 0.5f, c.size.y * 0.5f, place(c.offset, at),
                   (at.degrees + c.angle) * degrees_to_radians);
    const b2FixtureDef def = fixture_def(c, shape, user_data);
    body.CreateFixture(&def);
}

void add_circle(const circle_collider& c, b2Body& body, body_offset at, void* user_data) {
    if (!(c.radius > 0)) {
        refuse(c, "circle_collider", "radius", std::to_string(c.radius) + " must be positive");
    }
    b2CircleShape shape;
    shape.m_p = place(c.offset, at);
    shape.m_radius = c.radius;
    const b2FixtureDef def = fixture_def(c, shape, user_data);
    body.CreateFixture(&def);
}

void add_polygon(const polygon_collider& c, b2Body& body, body_offset at, void* user_data) {
    const int n = static_cast<int>(c.points.size());
    if (n < min_polygon_points || n > b2_maxPolygonVertices) {
        refuse(c, "polygon_collider", "points",
               std::to_string(n) + " points given, 3 to " + std::to_string(b2_maxPolygonVertices) +
                   " needed");
    }
    // The count is checked first, which also keeps placed within its fixed array. Object space is
    // enough for these tests, as turning and shifting keep distances and areas.
    check_gaps(c, "polygon_collider", c.points, true);
    check_convex(c);
    b2Vec2 placed[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) {
        placed[i] = place(c.points[static_cast<std::size_t>(i)], at);
    }
    b2PolygonShape shape;
    // Set builds the convex hull of the points, so either winding works; a concave outline would
    // silently lose its dents if check_convex had not refused it.
    shape.Set(placed, n);
    const b2FixtureDef def = fixture_def(c, shape, user_data);
    body.CreateFixture(&def);
}

// Box2D chains collide on one side only; a second chain in the opposite order makes the wall
// solid from both sides while keeping the smooth sliding of a chain.
void add_chain(const chain_collider& c, b2Body& body, body_offset at, void* user_data) {
    const std::size_t n = c.points.size();
    const std::size_t needed = c.loop ? min_loop_points : min_chain_points;
    if (n < needed) {
        refuse(c, "chain_collider", "points",
               std::to_string(n) + " points given, at least " + std::to_string(needed) + " needed");
    }
    check_gaps(c, "chain_collider", c.points, c.loop);
    std::vector<b2Vec2> placed(n);
    for (std::size_t i = 0; i < n; ++i) {
        placed[i] = place(c.points[i], at);
    }
    for (int side = 0; side < 2; ++side) {
        if (side == 1) {
            std::reverse(placed.begin(), placed.end());
        }
        b2ChainShape shape;
        const int count = static_cast<int>(n);
        if (c.loop) {
            shape.CreateLoop(placed.data(), count);
        } else {
            // Box2D wants a neighbour beyond each end to smooth contacts there, so the end
            // segments are extended straight: (0, 0) followed by (1, 0) gives (-1, 0) before.
            // Derived after the reversal, to match the current order.
            const b2Vec2 before = placed[0] + (placed[0] - placed[1]);
            const b2Vec2 after = placed[n - 1] + (placed[n - 1] - placed[n - 2]);
            shape.CreateChain(placed.data(), count, before, after);
        }
        b2FixtureDef def = fixture_def(c, shape, user_data);
        // Overrides the trigger flag that fixture_def copied, keeping walls solid.
        def.isSensor = false;
        body.CreateFixture(&def);
    }
}

} // namespace

void add_collider_fixtures(const collider& c, b2Body& body, body_offset at, void* user_data) {
    if (const auto* box = dynamic_cast<const box_collider*>(&c)) {
        add_box(*box, body, at, user_data);
    } else if (const auto* circle = dynamic_cast<const circle_collider*>(&c)) {
        add_circle(*circle, body, at, user_data);
    } else if (const auto* polygon = dynamic_cast<const polygon_collider*>(&c)) {
        add_polygon(*polygon, body, at, user_data);
    } else if (const auto* chain = dynamic_cast<const chain_collider*>(&c)) {
        add_chain(*chain, body, at, user_data);
    } else {
        throw std::invalid_argument(c.object().name() + ": collider has no shape Box2D knows");
    }
}

} // namespace engine
