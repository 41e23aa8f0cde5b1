/*
 * Runs the engine's Box2D physics through its public components and checks the outcome against
 * figures that can be worked out by hand. The fixture owns a world, installs physics in its
 * constructor before a test can run a frame, and supplies crates and a frame loop. A test places
 * objects, sets velocities or adds forces, runs frames, then reads positions, velocities and the
 * callbacks gathered by contact_log. The two table-driven tests build a fresh world for each case,
 * so bodies and logs from one case cannot affect the next.
 */
#include "engine/physics/box2d_physics.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/rigid_body.hpp"
#include "engine/world.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The expected values below need this to be 0.02 s, so that 50 frames make one second. At 1 m/s a
// body moves 0.02 m in a frame.
constexpr float frame = engine::fixed_step_seconds; // one physics step per frame

// Records the callbacks that reach the object it is added to, in order of arrival. Trigger entries
// and solid hits go to separate lists, so a test can show that one kind arrived and the other did
// not.
struct contact_log : engine::component {
    std::vector<std::string> triggers;
    std::vector<engine::collision> hits;
    // The argument is the collider on the other side, not necessarily the zone: a log on the crate
    // records "zone", and a log on the zone records "crate".
    void on_trigger_enter(engine::collider& zone) override {
        triggers.push_back(zone.object().name());
    }
    void on_collision_enter(const engine::collision& hit) override { hits.push_back(hit); }
};

// GoogleTest constructs this anew for each test, so each starts with an empty world. The world
// member is built before the constructor body runs, which is why physics can be installed there.
struct PhysicsWorld : ::testing::Test {
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    PhysicsWorld() { engine::install_box2d_physics(w); }

    // The position is the centre of a 1 m by 1 m box, so its faces lie 0.5 m away; the contact
    // distances in the tests rest on that. The world owns the object and the caller gets a
    // reference to it.
    engine::game_object& crate(engine::vec2 at, float mass = 100) {
        auto& obj = w.create("crate");
        obj.set_position({at.x, at.y, 0});
        obj.add<engine::rigid_body>().mass = mass;
        obj.add<engine::box_collider>(engine::vec2{1, 1});
        return obj;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            w.run_frame(frame);
        }
    }
};

TEST_F(PhysicsWorld, ForceAcceleratesByMassWithoutGravity) {
    auto& obj = crate({0, 0}, 200);
    auto& rb = *obj.get<engine::rigid_body>();
    steps(10);
    EXPECT_EQ(obj.position(), (engine::vec3{0, 0, 0})) << "no gravity in a top-down world";
    // The force is added again before each frame because it acts for one step. 400 N on 200 kg
    // adds 2 * 0.02 = 0.04 m/s a frame, or 2 m/s after 50. Summed step by step the distance is
    // about 1.02 m rather than the exact 1 m, hence the wider tolerance on position.
    for (int i = 0; i < 50; ++i) {
        rb.add_force({400, 0}); // 2 m/s² for one second
        w.run_frame(frame);
    }
    EXPECT_NEAR(rb.velocity().x, 2.0f, 0.01f);
    EXPECT_NEAR(obj.position().x, 1.0f, 0.05f);
}

TEST_F(PhysicsWorld, TorqueTurnsTheObjectInDegrees) {
    auto& obj = crate({0, 0});
    auto& rb = *obj.get<engine::rigid_body>();
    // The rate is in degrees per second: 90 for 50 steps of 0.02 s is a quarter turn. The rate
    // itself must come back unchanged, so no damping may creep in.
    rb.set_angular_velocity(90);
    steps(50);
    EXPECT_NEAR(obj.rotation(), 90, 0.5f);
    EXPECT_NEAR(rb.angular_velocity(), 90, 0.01f);
}

TEST_F(PhysicsWorld, TriggerReportsTheEnteringBodyOnceAndTheZoneToo) {
    auto& zone = w.create("zone");
    zone.set_position({5, 0, 0});
    zone.add<engine::box_collider>(engine::vec2{1, 4}).set_trigger(true);
    auto& zone_log = zone.add<contact_log>();
    auto& obj = crate({0, 0});
    auto& obj_log = obj.add<contact_log>();
    // The zone covers x from 4.5 to 5.5 and the crate reaches 0.5 m ahead of its centre, so they
    // overlap while the centre is between 4 and 6. At 0.2 m a step that lasts about ten steps, yet
    // one entry is expected.
    obj.get<engine::rigid_body>()->set_velocity({10, 0});
    steps(100); // through the zone and well past it
    EXPECT_EQ(obj_log.triggers, std::vector<std::string>{"zone"});
    EXPECT_EQ(zone_log.triggers, std::vector<std::string>{"crate"});
    EXPECT_TRUE(obj_log.hits.empty()) << "a trigger is not a collision";
    EXPECT_GT(obj.position().x, 20) << "a trigger does not stop the body";
}

TEST_F(PhysicsWorld, InactiveZoneReportsNothing) {
    auto& zone = w.create("zone");
    zone.set_position({5, 0, 0});
    zone.add<engine::box_collider>(engine::vec2{1, 4}).set_trigger(true);
    zone.set_active(false);
    auto& obj = crate({0, 0});
    auto& obj_log = obj.add<contact_log>();
    obj.get<engine::rigid_body>()->set_velocity({10, 0});
    // 60 steps at 0.2 m carry the crate 12 m, right across the place where the zone at x = 5 would
    // have reported it.
    steps(60);
    EXPECT_TRUE(obj_log.triggers.empty());
}

TEST_F(PhysicsWorld, WallHitReportsContactsAndRelativeSpeedOncePerTouch) {
    auto& wall = w.create("wall");
    // The middle point splits the wall into two segments that meet at y = 0. The crate spans y
    // from 0 to 1, so its lower corner arrives at that joint, where a report for each segment
    // would give two hits.
    wall.add<engine::chain_collider>(std::vector<engine::vec2>{{5, -10}, {5, 0}, {5, 10}}, false);
    auto& obj = crate({0, 0.5f});
    auto& obj_log = obj.add<contact_log>();
    obj.get<engine::rigid_body>()->set_velocity({12, 0});
    steps(30);
    // This has to be an ASSERT: it leaves the test before hits[0] is read from an empty vector.
    ASSERT_EQ(obj_log.hits.size(), 1u) << "both halves of the wall are one collider";
    EXPECT_GE(obj_log.hits[0].contact_count, 1);
    EXPECT_NEAR(obj_log.hits[0].relative_speed, 12, 0.5f);
    EXPECT_NEAR(obj_log.hits[0].normal_speed, 12, 0.5f) << "head-on, all of it is approach";
    EXPECT_EQ(obj_log.hits[0].other.get(), &wall);
    EXPECT_LT(obj.position().x, 5) << "the wall stops the body";
}

TEST_F(PhysicsWorld, GlancingHitApproachesWithTheVelocityAcrossTheWall) {
    auto& wall = w.create("wall");
    wall.add<engine::chain_collider>(std::vector<engine::vec2>{{2, -10}, {2, 100}}, false);
    auto& obj = crate({0, 0});
    auto& obj_log = obj.add<contact_log>();
    // The gap to the wall is 2 - 0.5 = 1.5 m, covered in about 50 steps at 1.5 m/s. By then the
    // crate is near y = 20, so the wall runs on to y = 100. The full speed is about 20.06 m/s, of
    // which 1.5 is across the wall.
    obj.get<engine::rigid_body>()->set_velocity({1.5f, 20});
    steps(60);
    ASSERT_EQ(obj_log.hits.size(), 1u);
    EXPECT_GT(obj_log.hits[0].relative_speed, 19);
    EXPECT_NEAR(obj_log.hits[0].normal_speed, 1.5f, 0.2f);
}

TEST_F(PhysicsWorld, ABodyKnowsWhileItTouchesSomethingSolidButNotAZone) {
    auto& wall = w.create("wall");
    wall.add<engine::chain_collider>(std::vector<engine::vec2>{{5, -10}, {5, 10}}, false);
    auto& zone = w.create("zone");
    zone.set_position({2, 0, 0});
    zone.add<engine::box_collider>(engine::vec2{1, 1}).set_trigger(true);
    auto& obj = crate({0, 0});
    auto& rb = *obj.get<engine::rigid_body>();
    rb.set_velocity({5, 0});
    // 20 steps at 0.1 m put the centre at x = 2, the middle of the zone, so the overlap is real
    // when touching_solid is read.
    steps(20); // in the zone
    EXPECT_FALSE(rb.touching_solid());
    for (int i = 0; i < 150; ++i) { // up to the wall, then pressed against it
        rb.add_force({500, 0});
        w.run_frame(frame);
        // The crate has about 2.5 m left to the wall and gets there in well under 50 frames.
        // Checking from frame 100 leaves time for any bounce to die down under the steady push.
        if (i >= 100) {
            EXPECT_TRUE(rb.touching_solid()) << i;
        }
    }
    rb.set_velocity({-3, 0});
    steps(10);
    EXPECT_FALSE(rb.touching_solid()) << "and no longer once it has left";
}

TEST_F(PhysicsWorld, ChainWallIsSolidFromBothSides) {
    auto& wall = w.create("wall");
    wall.add<engine::chain_collider>(std::vector<engine::vec2>{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}},
                                     true);
    // Both crates start 4.5 m from their contact with the edge at x = 5, one on either side of it.
    // At 0.3 m a step they arrive after about 15 of the 40 steps, and without the wall they would
    // have crossed it.
    auto& inside = crate({0, 0});
    inside.get<engine::rigid_body>()->set_velocity({15, 0});
    auto& outside = crate({10, 0});
    outside.get<engine::rigid_body>()->set_velocity({-15, 0});
    steps(40);
    EXPECT_LT(inside.position().x, 5);
    EXPECT_GT(outside.position().x, 5);
}

TEST_F(PhysicsWorld, MovingTheObjectTeleportsItsBody) {
    auto& obj = crate({0, 0});
    auto& rb = *obj.get<engine::rigid_body>();
    rb.set_velocity({1, 0});
    steps(5);
    // The move is made on the object, and the next step must start from it instead of writing the
    // body's old place back. One frame at 1 m/s then gives 50 + 0.02. The physics is flat, so z
    // has to survive the exchange untouched.
    obj.set_position({50, 20, 3});
    obj.set_rotation(45);
    w.run_frame(frame);
    EXPECT_NEAR(obj.position().x, 50.02f, 1e-3f) << "velocity carries on from the new place";
    EXPECT_NEAR(obj.position().y, 20, 1e-3f);
    EXPECT_EQ(obj.position().z, 3) << "depth is the object's own";
    EXPECT_NEAR(obj.rotation(), 45, 1e-3f);
}

TEST_F(PhysicsWorld, KinematicBodyStaysPutAndFollowsItsObject) {
    auto& obj = crate({0, 0});
    auto& rb = *obj.get<engine::rigid_body>();
    rb.set_velocity({5, 0});
    steps(5);
    // Switching to kinematic must drop the 5 m/s the body already had as well as ignore new
    // forces; otherwise the position would still drift during the ten steps that follow.
    rb.set_kinematic(true);
    for (int i = 0; i < 20; ++i) {
        rb.add_force({10000, 0});
        w.run_frame(frame);
    }
    const float x = obj.position().x;
    steps(10);
    EXPECT_EQ(obj.position().x, x);
    EXPECT_EQ(rb.velocity(), (engine::vec2{0, 0}));
    obj.set_position({-7, 1, 0});
    steps(3);
    EXPECT_EQ(obj.position().xy(), (engine::vec2{-7, 1}));
    // The final speed of 1 m/s also shows that nothing was saved up. The earlier 10000 N pushes
    // would have added 2 m/s a frame, and the old 5 m/s would show as well.
    rb.set_kinematic(false);
    for (int i = 0; i < 50; ++i) {
        rb.add_force({100, 0}); // 1 m/s² on 100 kg: the mass is back
        w.run_frame(frame);
    }
    EXPECT_NEAR(rb.velocity().x, 1, 0.01f);
}

TEST_F(PhysicsWorld, FrozenAxesHoldAgainstForcesAndRelease) {
    auto& obj = crate({0, 0});
    auto& rb = *obj.get<engine::rigid_body>();
    rb.set_constraints(engine::constraints::freeze_all);
    for (int i = 0; i < 30; ++i) {
        rb.add_force({5000, 5000});
        rb.add_torque(5000);
        w.run_frame(frame);
    }
    EXPECT_EQ(obj.position().xy(), (engine::vec2{0, 0}));
    EXPECT_EQ(obj.rotation(), 0);
    // x is free again while y stays held. 5000 N on 100 kg adds 1 m/s a step, so ten steps cover
    // about 1.1 m in x, and y must remain exactly 0.
    rb.set_constraints(engine::constraints::freeze_position_y);
    for (int i = 0; i < 10; ++i) {
        rb.add_force({5000, 5000});
        w.run_frame(frame);
    }
    EXPECT_GT(obj.position().x, 0.5f);
    EXPECT_EQ(obj.position().y, 0);
    rb.set_constraints(engine::constraints::none);
    // A single pushed frame is enough to show the release: it gives 1 m/s and moves the crate
    // about 0.02 m in y.
    rb.add_force({0, 5000});
    w.run_frame(frame);
    EXPECT_GT(obj.position().y, 0);
}

TEST_F(PhysicsWorld, ColliderOnAChildMovesWithTheParentBody) {
    auto& car = w.create("car");
    car.add<engine::rigid_body>();
    // The body sits on the car and the collider on its child. The log is on the car too, so this
    // also checks that a child collider's hit is reported to the object holding the body.
    auto& nose = w.create("nose", &car);
    nose.set_local_position({0, 2, 0});
    // With no restitution on either side the car comes to rest against the wall instead of
    // rebounding, which lets the final position be checked within 0.1 m.
    nose.add<engine::box_collider>(engine::vec2{1, 1}).set_restitution(0);
    auto& car_log = car.add<contact_log>();
    auto& wall = w.create("wall");
    wall.add<engine::chain_collider>(std::vector<engine::vec2>{{-10, 6}, {10, 6}}, false)
        .set_restitution(0);
    car.get<engine::rigid_body>()->set_velocity({0, 8});
    steps(60);
    EXPECT_EQ(car_log.hits.size(), 1u);
    EXPECT_NEAR(car.position().y, 6 - 2 - 0.5f, 0.1f) << "the nose, not the origin, touches";
}

// A zone without a body follows every move that reaches its object: its own, a parent's, a
// turn of a grandparent, and a move of a parent it was given later.
TEST_F(PhysicsWorld, StaticZoneFollowsEveryMoveOfItsObjectOrItsParents) {
    // Hands a case the objects it may move. The members are references, so a move acts on the
    // world's own objects.
    struct zone_tree {
        engine::game_object& grand;
        engine::game_object& parent;
        engine::game_object& zone;
        engine::game_object& other;
    };
    // Each move brings the zone from (0, 20) to the resting crate at (20, 0) by another route. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    const struct {
        const char* what;
        void (*move)(zone_tree&);
    } cases[] = {
        {"itself",
         [](zone_tree& t) {
             t.zone.set_position({20, 0, 0});
         }},
        {"its parent",
         [](zone_tree& t) {
             // The zone keeps its local offset of (0, 20), so its parent has to go to (20, -20)
             // for the sum to be (20, 0).
             t.parent.set_local_position({20, -20, 0});
         }},
        {"its grandparent's turn", [](zone_tree& t) { t.grand.set_rotation(-90); }},
        {"a new parent",
         [](zone_tree& t) {
             // Reparenting leaves the zone where it is in the world, at an offset of (-100, -80)
             // from the new parent at (100, 100). Moving that parent to (120, 80) then brings the
             // zone to (20, 0).
             t.zone.set_parent(&t.other);
             t.other.set_position({120, 80, 0});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::world fresh{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
        engine::install_box2d_physics(fresh);
        auto& grand = fresh.create("grand");
        auto& parent = fresh.create("parent", &grand);
        auto& zone = fresh.create("zone", &parent);
        zone.set_local_position({0, 20, 0});
        zone.add<engine::box_collider>(engine::vec2{2, 2}).set_trigger(true);
        auto& other = fresh.create("other");
        other.set_position({100, 100, 0});
        // The crate is never given a velocity, so an entry in its log can come only from the zone
        // having moved.
        auto& resting = fresh.create("crate");
        resting.set_position({20, 0, 0});
        resting.add<engine::rigid_body>();
        resting.add<engine::box_collider>(engine::vec2{1, 1});
        auto& log = resting.add<contact_log>();
        zone_tree tree{grand, parent, zone, other};
        for (int i = 0; i < 5; ++i) {
            fresh.run_frame(frame);
        }
        // A failure here ends the whole test, including the cases still to come. SCOPED_TRACE puts
        // the name of the case in the message.
        ASSERT_TRUE(log.triggers.empty()) << "the zone starts 20 m away";
        c.move(tree);
        for (int i = 0; i < 5; ++i) {
            fresh.run_frame(frame);
        }
        EXPECT_EQ(log.triggers, std::vector<std::string>{"zone"});
    }
}

// A crate at 10 m/s meets a box wall whose surface changes before it gets there: a wall made a
// zone lets it through, also when changed while hidden; a bouncy wall sends it back.
TEST_F(PhysicsWorld, ChangedSurfaceTakesEffectAtTheNextStep) {
    const struct {
        const char* what;
        void (*change)(engine::game_object& wall, engine::box_collider& c);
        bool passes;
        float speed_back; // at least, m/s, when it does not pass
    } cases[] = {
        {"left as it is", [](engine::game_object&, engine::box_collider&) {}, false, 0},
        {"made a zone", [](engine::game_object&, engine::box_collider& c) { c.set_trigger(true); },
         true, 0},
        {"made a zone while hidden",
         [](engine::game_object& wall, engine::box_collider& c) {
             // The flag changes while the wall is inactive, so switching it back on has to bring
             // in the new setting rather than the one it was hidden with.
             wall.set_active(false);
             c.set_trigger(true);
             wall.set_active(true);
         },
         true, 0},
        {"made bouncy", [](engine::game_object&, engine::box_collider& c) { c.set_restitution(1); },
         false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::world fresh{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
        engine::install_box2d_physics(fresh);
        auto& wall = fresh.create("wall");
        wall.set_position({5, 0, 0});
        auto& shape = wall.add<engine::box_collider>(engine::vec2{1, 4});
        auto& obj = fresh.create("crate");
        obj.add<engine::rigid_body>();
        obj.add<engine::box_collider>(engine::vec2{1, 1});
        auto& log = obj.add<contact_log>();
        auto& body = *obj.get<engine::rigid_body>();
        body.set_velocity({10, 0});
        // Five frames take the crate to x = 1, still 3 m short of contact: the wall's near face is
        // at 4.5 and the crate's front is 0.5 m ahead of its centre.
        for (int i = 0; i < 5; ++i) {
            fresh.run_frame(frame);
        }
        ASSERT_LT(obj.position().x, 3) << "changed before it gets there";
        c.change(wall, shape);
        for (int i = 0; i < 50; ++i) {
            fresh.run_frame(frame);
        }
        // A crate that gets through is near x = 11 after the 50 frames, and a stopped one stays
        // below 4, so 6 separates the two clearly. A pass must log one trigger and no hit, a stop
        // the reverse.
        EXPECT_EQ(obj.position().x > 6, c.passes) << obj.position().x;
        EXPECT_EQ(log.triggers.size(), c.passes ? 1u : 0u);
        EXPECT_EQ(log.hits.size(), c.passes ? 0u : 1u);
        if (!c.passes) {
            // Velocity back from the wall is negative. A speed_back of 0 therefore accepts a crate
            // at rest or drifting back, while 8 demands most of the original 10 m/s.
            EXPECT_LT(body.velocity().x, -c.speed_back + 0.01f);
        }
    }
}

TEST_F(PhysicsWorld, BadShapesAreRefusedNamingObjectFieldAndValue) {
    auto& wall = w.create("Wall_7");
    // A closed chain needs at least three points to enclose anything, and this one has two.
    wall.add<engine::chain_collider>(std::vector<engine::vec2>{{0, 0}, {1, 0}}, true);
    auto& poly = w.create("Poly_2");
    // The point (1, 0.2) lies inside the triangle formed by the other three, which makes the
    // outline dented.
    poly.add<engine::polygon_collider>(
        std::vector<engine::vec2>{{0, 0}, {2, 0}, {1, 0.2f}, {1, 2}});
    ASSERT_EQ(w.log().count_errors(), 2);
    const auto& entries = w.log().captured();
    // Joining the entries keeps the checks independent of which entry holds a text, and lets a
    // failure print the whole log.
    std::string all;
    for (const auto& e : entries) {
        all += e.text + "\n";
    }
    EXPECT_NE(all.find("Wall_7"), std::string::npos) << all;
    EXPECT_NE(all.find("chain_collider points: 2 points given"), std::string::npos) << all;
    EXPECT_NE(all.find("Poly_2"), std::string::npos) << all;
    EXPECT_NE(all.find("not convex"), std::string::npos) << all;
    steps(2); // the world goes on without them
}

TEST_F(PhysicsWorld, SceneLoadClearsTheWorldButKeepsSurvivors) {
    w.scenes().add("a", [](engine::world& wd) {
        auto& o = wd.create("scene_crate");
        o.add<engine::rigid_body>();
        o.add<engine::box_collider>(engine::vec2{1, 1});
    });
    w.scenes().add("b", [](engine::world&) {});
    w.load_scene_now("a");
    // Created after scene "a" has loaded, so the next load would remove it along with scene_crate
    // if it were not marked to be kept.
    auto& kept = crate({0, 0});
    kept.keep_across_scene_loads();
    kept.get<engine::rigid_body>()->set_velocity({1, 0});
    steps(5);
    w.load_scene_now("b");
    steps(50);
    // 5 steps before the load and 50 after it at 0.02 m each make 1.1 m, so the body kept both its
    // place and its velocity across the load.
    EXPECT_NEAR(kept.position().x, 1.1f, 0.01f);
    EXPECT_EQ(w.find("scene_crate"), nullptr);
}

} // namespace
