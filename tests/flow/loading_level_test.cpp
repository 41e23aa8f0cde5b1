/*
 * Drives the loading panel frame by frame and checks how many times its bar advances before the
 * store scene loads, a temporary overlay hides itself, or a panel without a level play controller
 * stays where it is. Loading a scene builds an inactive panel and points the fixture at it;
 * activating the panel runs the first step at once, and later frames run one step each. The static
 * isInterstitial outlives a panel, so it separates the slow first activation of a run, which also
 * schedules show_admob_int, from the faster ones after it.
 */
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "game/flow/loading_level.hpp"
#include "game/level_play/game_manager.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

// Progress climbs to about 1.11 before a switch, so the bar needs room above 1 for the last
// advances to show.
constexpr float open_bar_range = 10.0f;

// Scenes holding one loading panel each; "Level1" and "Level2" also hold a level play
// controller (never started: only its LevelSceneName is read) that leads to "Store".
class LoadingLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This is static: left false by an earlier test, it would make the first panel here step
        // by 0.05.
        velmaro::Loading_Level::isInterstitial = true;
        for (const char* level : {"Level1", "Level2"}) {
            w_.scenes().add(level, [this](engine::world& w) {
                engine::game_object& controller = w.create("Game Manager");
                controller.set_active(false);
                velmaro::Game_Manager::instance = &controller.add<velmaro::Game_Manager>();
                velmaro::Game_Manager::instance->LevelSceneName = "Store";
                add_panel(w, false);
            });
        }
        w_.scenes().add("Overlay", [this](engine::world& w) { add_panel(w, true); });
        w_.scenes().add("Store", [](engine::world& w) { w.create("Store Root"); });
    }

    void TearDown() override { velmaro::Loading_Level::isInterstitial = true; }

    void add_panel(engine::world& w, bool temporary) {
        engine::game_object& panel = w.create("Loading Panel");
        // The panel stays inactive while it is built, so the first step waits for the test's
        // set_active(true), when the slider and the flag are in place.
        panel.set_active(false);
        bar_ = &panel.add<engine::slider>();
        bar_->max_value = open_bar_range;
        loading_ = &panel.add<velmaro::Loading_Level>();
        loading_->loadingSlider = bar_;
        loading_->isTempLoading = temporary;
        panel_ = &panel;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            w_.run_frame();
        }
    }

    // Steps the enabled panel until its scene switches; returns the advances made meanwhile.
    int advances_until_switch(const std::string& scene, int max_frames) {
        int advances = 0;
        float last = bar_->value();
        for (int frame = 0; frame < max_frames && w_.active_scene_name() == scene; ++frame) {
            w_.run_frame();
            // The scene name is tested again after the frame, because bar_ belongs to the scene
            // that this frame may just have left.
            if (w_.active_scene_name() == scene && bar_->value() > last) {
                ++advances;
                last = bar_->value();
            }
        }
        return advances;
    }

    engine::world w_{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    engine::game_object* panel_ = nullptr;
    engine::slider* bar_ = nullptr;
    velmaro::Loading_Level* loading_ = nullptr;
};

TEST_F(LoadingLevelTest, FirstPanelKeepsItsSpeedAndALaterOneStepsBy005) {
    w_.load_scene_now("Level1");
    panel_->set_active(true);
    EXPECT_FALSE(velmaro::Loading_Level::isInterstitial);
    EXPECT_TRUE(loading_->is_invoking("show_admob_int"));
    EXPECT_FLOAT_EQ(loading_->loading_Speed, 0.01f);
    w_.run_frame();
    EXPECT_FLOAT_EQ(bar_->value(), 0.02f);
    // Two steps are already done, one in the activation and one in the first frame, so 107 more
    // make 109 advances, to about 1.09; the step after that switches.
    EXPECT_EQ(2 + advances_until_switch("Level1", 200), 109);
    EXPECT_EQ(w_.active_scene_name(), "Store");

    // The second panel of the run, in another scene: 0.01 at its first step, then 0.05.
    w_.load_scene_now("Level2");
    panel_->set_active(true);
    EXPECT_FALSE(loading_->is_invoking("show_admob_int"));
    EXPECT_FLOAT_EQ(bar_->value(), 0.01f);
    w_.run_frame();
    EXPECT_FLOAT_EQ(bar_->value(), 0.06f);
    w_.run_frame();
    EXPECT_FLOAT_EQ(bar_->value(), 0.11f);
    // 23 advances end at 0.01 + 22 * 0.05 = 1.11; at 1.06, one advance earlier, the bar still
    // moves on.
    EXPECT_EQ(3 + advances_until_switch("Level2", 200), 23);
    EXPECT_EQ(w_.active_scene_name(), "Store");
}

TEST_F(LoadingLevelTest, SwitchedOffHalfWayStartsAgainAtZero) {
    w_.load_scene_now("Level1");
    panel_->set_active(true);
    // The activation and 29 frames make 30 steps of 0.01.
    frames(29);
    EXPECT_NEAR(bar_->value(), 0.3f, 1e-4f);
    panel_->set_active(false);
    frames(5);
    panel_->set_active(true);
    // A later enable keeps the 0.05 for steps after the first.
    EXPECT_FLOAT_EQ(bar_->value(), 0.01f);
    EXPECT_FLOAT_EQ(loading_->loading_Speed, 0.05f);
    frames(22);
    EXPECT_EQ(w_.active_scene_name(), "Level1");
    w_.run_frame();
    EXPECT_EQ(w_.active_scene_name(), "Store");
}

TEST_F(LoadingLevelTest, TemporaryOverlayHidesItselfAndLoadsNothing) {
    w_.load_scene_now("Overlay");
    panel_->set_active(true);
    // With 0.01 a step, the activation and 108 frames give 109 advances, and the step in the next
    // frame hides the panel.
    frames(108);
    EXPECT_TRUE(panel_->active_self());
    w_.run_frame();
    EXPECT_FALSE(panel_->active_self());
    frames(2);
    EXPECT_EQ(w_.active_scene_name(), "Overlay");
    EXPECT_EQ(w_.log().count_errors(), 0);
}

TEST_F(LoadingLevelTest, LevelPanelWithoutALevelPlayControllerLoadsNothing) {
    w_.load_scene_now("Level1");
    velmaro::Game_Manager::instance.reset();
    panel_->set_active(true);
    // The switch would come in frame 109; the three extra frames show that the error is logged
    // once and not repeated.
    frames(112);
    EXPECT_EQ(w_.active_scene_name(), "Level1");
    EXPECT_EQ(w_.log().count_errors(), 1);
}

} // namespace
