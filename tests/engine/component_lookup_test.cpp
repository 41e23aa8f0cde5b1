/*
 * Checks that looking up components by type stays right while an object changes: after a miss,
 * over repeated asks, across many types and during teardown. The tests ask before and after a
 * change, or run the same lookups in several passes, so that an answer wrongly remembered from an
 * earlier ask would show.
 */
#include "engine/world.hpp"
#include "engine/world_fixture.hpp"

#include <array>
#include <gtest/gtest.h>

namespace {

using engine_test::WorldTest;

class part : public engine::component {};
class wheel : public part {};
class seat final : public part {};
// Each N is a type of its own, unrelated to the others, so a lookup for one cannot be met by
// another.
template <int N> class gauge : public engine::component {};

// Asks its object for a wheel every frame and again from on_destroy, after the components
// before it were torn down.
class wheel_watcher : public engine::component {
public:
    wheel* seen_in_update = nullptr;
    // Tells a lookup that found nothing from one that was never made, since the pointer below is
    // null in both cases.
    bool asked_in_on_destroy = false;
    wheel* seen_in_on_destroy = nullptr;

    void update() override { seen_in_update = get<wheel>(); }
    void on_destroy() override {
        asked_in_on_destroy = true;
        seen_in_on_destroy = get<wheel>();
    }
};

using ComponentLookup = WorldTest;

TEST_F(ComponentLookup, AskingAgainSeesComponentsAddedSinceAMiss) {
    auto& obj = w_.create("car");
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
    // The seat goes in first, so asking for a part gives the seat even though an exact part
    // follows: the order of adding decides, not how close the type is.
    auto& s = obj.add<seat>();
    auto& wh = obj.add<wheel>();
    auto& p = obj.add<part>();
    for (int pass = 0; pass < 2; ++pass) {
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
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(obj.get<gauge<0>>(), all[0]) << pass;
        EXPECT_EQ(obj.get<gauge<1>>(), all[1]) << pass;
        EXPECT_EQ(obj.get<gauge<2>>(), all[2]) << pass;
        EXPECT_EQ(obj.get<gauge<3>>(), all[3]) << pass;
        EXPECT_EQ(obj.get<gauge<4>>(), all[4]) << pass;
        EXPECT_EQ(obj.get<gauge<5>>(), all[5]) << pass;
        EXPECT_EQ(obj.get<gauge<6>>(), all[6]) << pass;
        // This type is never added, so its miss has to hold in every pass among the seven hits.
        EXPECT_EQ(obj.get<gauge<7>>(), nullptr) << pass;
    }
}

TEST_F(ComponentLookup, TornDownComponentIsNotFoundByItsSiblingsOnDestroy) {
    auto& obj = w_.create("car");
    auto& wh = obj.add<wheel>();
    auto& watcher = obj.add<wheel_watcher>();
    bool asked = false;
    // Starts as the live wheel, so the null expected at the end can only have been copied from the
    // watcher.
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
    // Added last because teardown follows the order of adding: the wheel goes first, then the
    // watcher asks for it, and only then does the reporter copy the answer into the test's locals,
    // which outlive the object.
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
    // A second kind of miss: the child now exists but has no wheel yet. Neither miss may hide the
    // wheel added next.
    EXPECT_EQ(root.get_in_children<wheel>(), nullptr);
    auto& wh = child.add<wheel>();
    EXPECT_EQ(root.get_in_children<wheel>(), &wh);
    EXPECT_EQ(root.get<wheel>(), nullptr);
}

} // namespace
