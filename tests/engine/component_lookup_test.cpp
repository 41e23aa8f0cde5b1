/*
 * Checks that looking up a component by type on a game object gives the right answer as components
 * join and are torn down. An object that remembers answers for some types must not repeat a stale
 * one, so the tests ask, change the object, then ask again, often in several passes. The watcher
 * components ask from inside the frame and during teardown, and a reporter added after them
 * carries the result out before they are freed.
 */
#include "engine/world.hpp"
#include "engine/world_fixture.hpp"

#include <array>
#include <cstddef>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using engine_test::WorldTest;

// A small family for lookups by base type: part is found through wheel or seat. seat is final, so
// nothing can derive from it and its own type is the only match.
class part : public engine::component {};
class wheel : public part {};
class seat final : public part {};
template <int N> class gauge : public engine::component {};

// Asks its object for a wheel every frame and again from on_destroy, after the components
// before it were torn down.
class wheel_watcher : public engine::component {
public:
    wheel* seen_in_update = nullptr;
    // Tells a lookup that found nothing from an on_destroy that never ran; seen_in_on_destroy is
    // null in both cases.
    bool asked_in_on_destroy = false;
    wheel* seen_in_on_destroy = nullptr;

    void update() override { seen_in_update = get<wheel>(); }
    void on_destroy() override {
        asked_in_on_destroy = true;
        seen_in_on_destroy = get<wheel>();
    }
};

// One asker per gauge type, so a table can ask an object for its first n types.
template <int N> engine::component* ask(const engine::game_object& obj) {
    return obj.get<gauge<N>>();
}
// Unpacks 0, 1, 2 and so on into a table of functions with one signature, so a loop can pick a
// type by index: ask_gauge[4](obj) calls obj.get<gauge<4>>().
template <int... N> constexpr auto askers(std::integer_sequence<int, N...>) {
    return std::array<engine::component* (*)(const engine::game_object&), sizeof...(N)>{&ask<N>...};
}
constexpr auto ask_gauge = askers(std::make_integer_sequence<int, 9>{});

// Asks its object for its first few gauge types each frame, and from on_destroy again, newest
// first, when the gauges before it have been torn down.
class gauge_watcher : public engine::component {
public:
    // At most 9, the size of ask_gauge; the loops below index the table without a check.
    std::size_t asked = 0;
    std::vector<engine::component*> seen_in_on_destroy;

    // The answers are not used; asking is what gives the object something to remember before
    // teardown.
    void update() override {
        for (std::size_t i = 0; i < asked; ++i) {
            ask_gauge[i](object());
        }
    }
    void on_destroy() override {
        seen_in_on_destroy.assign(asked, nullptr);
        // The test comes before the decrement, so an unsigned i stops at 0: with asked = 4 the
        // body sees 3, 2, 1, 0.
        for (std::size_t i = asked; i-- > 0;) {
            seen_in_on_destroy[i] = ask_gauge[i](object());
        }
    }
};

using ComponentLookup = WorldTest;

TEST_F(ComponentLookup, AskingAgainSeesComponentsAddedSinceAMiss) {
    auto& obj = w_.create("car");
    // Asked for and missed first, so a remembered miss would show once the wheel joins.
    EXPECT_EQ(obj.get<wheel>(), nullptr);
    EXPECT_EQ(obj.get<part>(), nullptr);
    auto& first = obj.add<wheel>();
    EXPECT_EQ(obj.get<wheel>(), &first);
    EXPECT_EQ(obj.get<part>(), &first);
    EXPECT_EQ(obj.get<const wheel>(), &first);
    EXPECT_EQ(obj.get<seat>(), nullptr);
}

TEST_F(ComponentLookup, FindsTheFirstComponentOfTheTypeOrDerivedFromIt) {
    auto& obj = w_.create("car");
    auto& s = obj.add<seat>();
    auto& wh = obj.add<wheel>();
    auto& p = obj.add<part>();
    for (int pass = 0; pass < 2; ++pass) {
        // seat was added first, so it answers for part; get_all keeps the order of adding.
        EXPECT_EQ(obj.get<part>(), &s) << pass;
        EXPECT_EQ(obj.get<wheel>(), &wh) << pass;
        EXPECT_EQ(obj.get<seat>(), &s) << pass;
        EXPECT_EQ(obj.get_all<part>(), (std::vector<part*>{&s, &wh, &p})) << pass;
    }
}

TEST_F(ComponentLookup, MoreTypesAskedInTurnThanItKeepsAllFindTheirOwn) {
    auto& obj = w_.create("dashboard");
    const std::array<engine::component*, 7> all{
        &obj.add<gauge<0>>(), &obj.add<gauge<1>>(), &obj.add<gauge<2>>(), &obj.add<gauge<3>>(),
        &obj.add<gauge<4>>(), &obj.add<gauge<5>>(), &obj.add<gauge<6>>()};
    // Eight types are asked in turn, the last of them never added, so a type comes up again only
    // after the seven others.
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(obj.get<gauge<0>>(), all[0]) << pass;
        EXPECT_EQ(obj.get<gauge<1>>(), all[1]) << pass;
        EXPECT_EQ(obj.get<gauge<2>>(), all[2]) << pass;
        EXPECT_EQ(obj.get<gauge<3>>(), all[3]) << pass;
        EXPECT_EQ(obj.get<gauge<4>>(), all[4]) << pass;
        EXPECT_EQ(obj.get<gauge<5>>(), all[5]) << pass;
        EXPECT_EQ(obj.get<gauge<6>>(), all[6]) << pass;
        EXPECT_EQ(obj.get<gauge<7>>(), nullptr) << pass;
    }
}

// Around the number of types it keeps: the oldest and the newest missed type both join.
TEST_F(ComponentLookup, TypesMissedUpToAndPastWhatItKeepsAreFoundOnceTheyJoin) {
    constexpr std::array<std::size_t, 6> cases{1, 3, 4, 5, 8, 9};
    for (const std::size_t asked : cases) {
        auto& obj = w_.create("dashboard");
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < asked; ++i) {
                EXPECT_EQ(ask_gauge[i](obj), nullptr) << asked << " types, gauge " << i;
            }
        }
        std::vector<engine::component*> joined(ask_gauge.size(), nullptr);
        joined[0] = &obj.add<gauge<0>>();
        // Asks for nine types whatever asked was, so gauge 8 has been missed at least once before
        // it joins below.
        for (std::size_t i = 0; i < ask_gauge.size(); ++i) {
            EXPECT_EQ(ask_gauge[i](obj), joined[i]) << asked << " types, gauge " << i;
        }
        joined[8] = &obj.add<gauge<8>>();
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < ask_gauge.size(); ++i) {
                EXPECT_EQ(ask_gauge[i](obj), joined[i]) << asked << " types, gauge " << i;
            }
        }
    }
}

TEST_F(ComponentLookup, TypesAskedEachFrameAreGoneForTheLastSiblingsOnDestroy) {
    // Copies what the watcher saw before the object and its components are freed at the end of
    // the frame.
    struct reporter : engine::component {
        gauge_watcher* watched = nullptr;
        std::vector<engine::component*>* seen = nullptr;
        void on_destroy() override { *seen = watched->seen_in_on_destroy; }
    };
    constexpr std::array<std::size_t, 3> asked{1, 4, 9};
    std::array<std::vector<engine::component*>, asked.size()> seen;
    std::vector<engine::game_object*> objects;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        auto& obj = w_.create("dashboard");
        obj.add<gauge<0>>();
        obj.add<gauge<1>>();
        obj.add<gauge<2>>();
        obj.add<gauge<3>>();
        obj.add<gauge<4>>();
        obj.add<gauge<5>>();
        // Teardown runs in the order of adding: the gauges go first, then the watcher asks for
        // them, then the reporter copies its answers.
        auto& watcher = obj.add<gauge_watcher>();
        watcher.asked = asked[i];
        auto& r = obj.add<reporter>();
        r.watched = &watcher;
        r.seen = &seen[i];
        objects.push_back(&obj);
    }
    // Two frames let update ask while the gauges are still there.
    frames(2);
    for (engine::game_object* obj : objects) {
        obj->destroy();
    }
    frames(1);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(seen[i], std::vector<engine::component*>(asked[i], nullptr)) << asked[i];
    }
}

TEST_F(ComponentLookup, TornDownComponentIsNotFoundByItsSiblingsOnDestroy) {
    auto& obj = w_.create("car");
    auto& wh = obj.add<wheel>();
    auto& watcher = obj.add<wheel_watcher>();
    bool asked = false;
    // Starts as a real pointer, so null at the end can only have come from the reporter.
    wheel* seen = &wh;
    // Read before the object and its components are freed at the end of the frame.
    struct reporter : engine::component {
        wheel_watcher* watched = nullptr;
        bool* asked = nullptr;
        wheel** seen = nullptr;
        void on_destroy() override {
            *asked = watched->asked_in_on_destroy;
            *seen = watched->seen_in_on_destroy;
        }
    };
    auto& r = obj.add<reporter>();
    r.watched = &watcher;
    r.asked = &asked;
    r.seen = &seen;
    frames(2);
    EXPECT_EQ(watcher.seen_in_update, &wh);
    obj.destroy();
    frames(1);
    EXPECT_TRUE(asked);
    EXPECT_EQ(seen, nullptr);
}

TEST_F(ComponentLookup, ChildAddedAfterAMissIsFoundInChildren) {
    auto& root = w_.create("car");
    EXPECT_EQ(root.get_in_children<wheel>(), nullptr);
    auto& child = w_.create("front_left", &root);
    EXPECT_EQ(root.get_in_children<wheel>(), nullptr);
    auto& wh = child.add<wheel>();
    EXPECT_EQ(root.get_in_children<wheel>(), &wh);
    EXPECT_EQ(root.get<wheel>(), nullptr);
}

} // namespace
