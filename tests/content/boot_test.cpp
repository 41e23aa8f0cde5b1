/*
 * Boots the registered game in an empty world and checks that the progress store is loaded before
 * the first scene's objects wake, and that later scene changes do not start it again. A probe
 * component in the scene records the store's size as it wakes.
 */
#include "content/game_registry.hpp"
#include "engine/world.hpp"
#include "game/progress/data_utility.hpp"
#include "support/scratch_dir.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace content {
namespace {

namespace fs = std::filesystem;

// Reports through a pointer, so the int must still be alive whenever a scene holding this
// component loads.
struct progress_reader : engine::component {
    int* seen;
    explicit progress_reader(int* out) : seen(out) {}
    void awake() override { *seen = static_cast<int>(velmaro::Data_Utility::_Player.size()); }
};

// Whatever scene a run begins in, the progress store has started and loaded before it.
TEST(Boot, RunsOnceBeforeTheFirstSceneWhicheverItIs) {
    const fs::path dir = test_support::scratch_dir();
    // The store is static; clearing it makes sure the six entries seen later come from this boot.
    velmaro::Data_Utility::_Player.clear();
    engine::world w({.data_dir = dir, .echo_log = false});
    register_game(w);
    int store_seen_by_scene = 0;
    w.scenes().add("First", [](engine::world&) {});
    w.scenes().add("Later", [&](engine::world& world) {
        world.create("reader").add<progress_reader>(&store_seen_by_scene);
    });
    w.load_scene_now("Later");
    EXPECT_EQ(store_seen_by_scene, 6);
    EXPECT_TRUE(velmaro::Data_Utility::instance);
    EXPECT_TRUE(fs::exists(dir / "Velmaro.dat"));
    w.load_scene("First");
    w.run_frame();
    w.load_scene("Later");
    w.run_frame();
    EXPECT_EQ(w.find_components<velmaro::Data_Utility>().size(), 1u);
    EXPECT_EQ(w.log().count("File Velmaro.dat Not Found!"), 1);
}

} // namespace
} // namespace content
