/*
 * Runs two of the game's screens, a race level and the settings with a list open, and compares
 * what the software frame draws with stored images. The fixture owns the frame and puts the
 * overlays into its scene. Its draw first advances that scene to the world and then draws, so a
 * picture shows the world as it stands at the call.
 */
#include "content/front_run.hpp"
#include "content/level_run.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#include "render/golden.hpp"
#include "sdk/leaderboard_overlay.hpp"

#include <gtest/gtest.h>

namespace {

using content::test::front_run;
using content::test::level_run;

// The game's own screens as the window draws them, ads included.
class ScreenGolden : public ::testing::Test {
protected:
    engine::sdl::software_frame frame{golden::golden_width, golden::golden_height};

    void SetUp() override { frame.scene().set_overlay(sdk::draw_world_overlays); }
    engine::rgba_image draw(engine::world& w) {
        frame.scene().advance(w);
        return frame.draw(w);
    }
};

// A race level before the tap and after a stretch of driving: HUD, both cars, the marker.
TEST_F(ScreenGolden, ARaceLevelAtItsStartAndUnderWay) {
    level_run run("golden_level");
    run.world().platform().set_quality_level(5);
    run.world().load_scene_now("Level1");
    ASSERT_TRUE(run.run_until([&] { return run.button_active("Tap_ToContinue"); }, 120));
    golden::expect_matches_golden(draw(run.world()), "level1_objective");
    run.press("Tap_ToContinue");
    constexpr int driving_frames = 420;
    for (int i = 0; i < driving_frames; ++i) {
        run.frame();
        // The scene is advanced after each world frame, so it follows the whole drive instead of
        // jumping over 420 frames at the next draw.
        frame.scene().advance(run.world());
    }
    golden::expect_matches_golden(draw(run.world()), "level1_driving");
}

TEST_F(ScreenGolden, SettingsWithTheGraphicsListOpen) {
    front_run run("golden_settings");
    engine::world& w = run.world();
    w.load_scene_now("Store");
    run.frame();
    run.press("setting");
    run.frames(30);
    const engine::game_object* box = w.find("Quality Dropdown");
    ASSERT_NE(box, nullptr);
    const engine::rect area = box->get<engine::ui_rect>()->absolute();
    // This image is dropped. The call brings the scene up to the opened settings before the
    // pointer presses in it.
    draw(w);
    ASSERT_TRUE(frame.scene().pointer().press(w, {area.x + 10, area.y + 10}));
    golden::expect_matches_golden(draw(w), "settings_dropdown_open");
}

} // namespace
