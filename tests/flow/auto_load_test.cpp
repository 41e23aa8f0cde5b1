/*
 * Checks that velmaro::AutoLoad keeps a single root object alive while scenes change. Its static
 * Instance refers to the first root, which is carried across loads; a later root built by the same
 * scene gives way to it. Once the kept root is destroyed, Instance tests false and the next root
 * takes its place.
 */
#include "engine/world.hpp"
#include "game/flow/auto_load.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>

namespace {

// Counts by name rather than by component, so a leftover duplicate object is noticed even without
// its AutoLoad.
int roots_named(const engine::world& w, const char* name) {
    int n = 0;
    for (const auto& obj : w.objects()) {
        if (obj->name() == name) {
            ++n;
        }
    }
    return n;
}

TEST(AutoLoad, OneRootObjectSurvivesEveryLoadOfTheSceneThatHoldsIt) {
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    w.scenes().add("Splash", [](engine::world& world) {
        world.create("Root").add<velmaro::AutoLoad>();
        world.create("Splash Panel");
    });
    w.scenes().add("Store", [](engine::world& world) { world.create("Store Root"); });

    w.load_scene_now("Splash");
    velmaro::AutoLoad* first = velmaro::AutoLoad::Instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->object().kept_across_scene_loads());

    w.load_scene_now("Store");
    EXPECT_EQ(velmaro::AutoLoad::Instance.get(), first);
    EXPECT_EQ(roots_named(w, "Root"), 1);

    // Loading the splash scene again builds a second root, which removes itself.
    w.load_scene_now("Splash");
    // The duplicate is gone only after a frame has run, so the count is taken afterwards.
    w.run_frame();
    EXPECT_EQ(roots_named(w, "Root"), 1);
    EXPECT_EQ(velmaro::AutoLoad::Instance.get(), first);
    EXPECT_EQ(w.find_components<velmaro::AutoLoad>().size(), 1u);
}

TEST(AutoLoad, ADestroyedRootCountsAsNone) {
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    engine::game_object& old_root = w.create("Root");
    old_root.add<velmaro::AutoLoad>();
    old_root.destroy();
    // Destruction takes effect with the frame; only then may Instance be expected to be empty.
    w.run_frame();
    EXPECT_FALSE(velmaro::AutoLoad::Instance);

    velmaro::AutoLoad& next = w.create("Root").add<velmaro::AutoLoad>();
    EXPECT_EQ(velmaro::AutoLoad::Instance.get(), &next);
    EXPECT_TRUE(next.object().kept_across_scene_loads());
}

} // namespace
