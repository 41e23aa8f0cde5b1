/*
 * Checks the splash panel's pace and the scene it leads to. The scene builder copies the fixture's
 * settings into the panel when the scene loads, so a test sets them before load_scene_now and
 * changes the live component through splash_ afterwards. The first step belongs to the activation
 * and each frame adds one, which is why the step counts here are one more than the frame counts.
 */
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "game/flow/splash.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

// A bar whose range is wide enough to show the raw progress past 1.
constexpr float open_bar_range = 10.0f;

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        w_.scenes().add("Splash", [this](engine::world& w) {
            engine::game_object& panel = w.create("Splash Panel");
            // Activity is set before the components are added, and the slider is wired after that;
            // the first step still finds its bar, as the 0.01 right after the load shows.
            panel.set_active(panel_starts_active_);
            bar_ = &panel.add<engine::slider>();
            bar_->max_value = open_bar_range;
            splash_ = &panel.add<velmaro::Splash>();
            splash_->loadingSlider = bar_;
            splash_->isGameLevel = is_game_level_;
            splash_->level_name = level_name_;
            panel_ = &panel;
        });
        w_.scenes().add("Store", [](engine::world& w) { w.create("Store Root"); });
        w_.scenes().add("Level3", [](engine::world& w) { w.create("Level Root"); });
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            w_.run_frame();
        }
    }

    bool panel_starts_active_ = true;
    bool is_game_level_ = false;
    std::string level_name_;
    engine::world w_{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    engine::game_object* panel_ = nullptr;
    engine::slider* bar_ = nullptr;
    velmaro::Splash* splash_ = nullptr;
};

TEST_F(SplashTest, DefaultStepAdvances109TimesAndSwitchesAtThe110thStep) {
    w_.load_scene_now("Splash");
    // The first step ran inside the activation.
    EXPECT_FLOAT_EQ(bar_->value(), 0.01f);
    int advances = 1;
    float last = bar_->value();
    // Steps 2 to 109, one a frame; the 100th step (frame 99) does not switch.
    for (int frame = 1; frame <= 108; ++frame) {
        w_.run_frame();
        // The assertion stops the test before the bar is read if the scene has already gone, since
        // bar_ belongs to it.
        ASSERT_EQ(w_.active_scene_name(), "Splash") << "frame " << frame;
        if (bar_->value() > last) {
            ++advances;
        }
        last = bar_->value();
    }
    EXPECT_EQ(advances, 109);
    EXPECT_GT(static_cast<double>(last), 1.08);
    EXPECT_NEAR(last, 1.09f, 1e-4f);
    // Step 110 finds the bar full and loads the scene at the end of that frame.
    w_.run_frame();
    EXPECT_EQ(w_.active_scene_name(), "Store");
}

TEST_F(SplashTest, StartUpSplashLoadsStoreEvenWithALevelName) {
    level_name_ = "Level3";
    w_.load_scene_now("Splash");
    // 109 frames after the activation step reach step 110, the one that switches.
    frames(109);
    EXPECT_EQ(w_.active_scene_name(), "Store");
}

TEST_F(SplashTest, LevelNameWrittenAfterActivationIsTheOneLoaded) {
    panel_starts_active_ = false;
    is_game_level_ = true;
    w_.load_scene_now("Splash");
    frames(5);
    EXPECT_FLOAT_EQ(bar_->value(), 0.0f) << "an inactive panel does not fill";
    // Set before the activation, this speed holds for the first step too: 22 * 0.05 = 1.10. A
    // first step of 0.01 would reach just 1.06 and delay the switch by a frame.
    splash_->loading_Speed = 0.05f;
    panel_->set_active(true);
    splash_->level_name = "Level3";
    // 0.05 a step: 22 advances, the switch at the 23rd step (frame 22 after activation).
    frames(21);
    EXPECT_EQ(w_.active_scene_name(), "Splash");
    w_.run_frame();
    EXPECT_EQ(w_.active_scene_name(), "Level3");
}

TEST_F(SplashTest, DeactivatedHalfWayStartsAgainFromZero) {
    w_.load_scene_now("Splash");
    // 50 steps of 0.01, counting the one in the activation.
    frames(49);
    EXPECT_NEAR(bar_->value(), 0.5f, 1e-4f);
    panel_->set_active(false);
    frames(3);
    EXPECT_NEAR(bar_->value(), 0.5f, 1e-4f) << "no steps while inactive";
    panel_->set_active(true);
    EXPECT_FLOAT_EQ(bar_->value(), 0.01f);
    // The restart's own first step and 108 frames repeat the full 109 advances, so nothing of the
    // earlier 0.5 is carried over.
    frames(108);
    EXPECT_EQ(w_.active_scene_name(), "Splash");
    w_.run_frame();
    EXPECT_EQ(w_.active_scene_name(), "Store");
}

} // namespace
