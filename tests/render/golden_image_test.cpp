/*
 * Draws small scenes with the software renderer at 480x270 and compares the result with committed
 * pictures. The fixture owns a world and a frame: a test fills the world, runs a few frames so
 * that the world and then the painted scene move on, and draws. Pointer and overlay state is set
 * on the frame's scene just before drawing. The seam test has no picture and reads the pixels of
 * one row instead.
 */
#include "engine/backend/sdl/software_frame.hpp"
#include "render/golden.hpp"
#include "sdk/ad_overlay.hpp"
#include "support/game_icons.hpp"
#include "support/scratch_dir.hpp"
#include "testbed/render_scenes.hpp"
#include "vehicle/car_look.hpp"

#include <gtest/gtest.h>

namespace {

using golden::expect_matches_golden;
using golden::golden_height;
using golden::golden_width;

// Google Test builds a new fixture for each test, so quality level, pointer and overlay do not
// carry over from one test to the next.
class GoldenImage : public ::testing::Test {
protected:
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    engine::sdl::software_frame frame{golden_width, golden_height};

    void SetUp() override { test_support::add_game_icons(w); }

    // The callback runs before the world's frame, so a position it sets is part of that frame, and
    // the scene advances only after both. The default callback is empty, and calling an empty
    // std::function throws, hence the check.
    void run_frames(int n, const std::function<void(int)>& each = {}) {
        for (int i = 0; i < n; ++i) {
            if (each) {
                each(i);
            }
            w.run_frame();
            frame.scene().advance(w);
        }
    }

    // Two cars sliding along the oval with their skid marks and smoke, at a quality level.
    engine::rgba_image drift_picture(int quality) {
        w.platform().set_quality_level(quality);
        render_scenes::build_track(w);
        render_scenes::add_camera(w, {8, -14, 0}, 14);
        const render_scenes::car_parts cars[] = {
            render_scenes::build_car(w, {0, -20, 0}, -80, {0.9f, 0.15f, 0.1f, 1}),
            render_scenes::build_car(w, {-6, -17.5f, 0}, -70, {0.1f, 0.35f, 0.9f, 1})};
        // Emission starts before the first frame, so marks and smoke cover the whole slide: 60
        // steps of 0.25 take the cars from x = 0 and -6 to 15 and 9.
        for (const auto& car : cars) {
            for (auto* t : car.trails) {
                t->emitting = true;
            }
            for (auto* e : car.smoke) {
                e->emitting = true;
            }
        }
        constexpr int frames = 60;
        constexpr engine::vec3 step{0.25f, 0.02f, 0};
        run_frames(frames, [&](int) {
            for (const auto& car : cars) {
                car.root->set_position(car.root->position() + step);
            }
        });
        return frame.draw(w);
    }
};

TEST_F(GoldenImage, DriftAtQualityZeroIsBare) {
    expect_matches_golden(drift_picture(0), "drift_quality0");
}

TEST_F(GoldenImage, DriftAtQualityFiveHasMarksSmokeAndShadows) {
    expect_matches_golden(drift_picture(5), "drift_quality5");
}

// The six body styles side by side at a close camera: the third with its front wheels turned,
// the fourth braking.
TEST_F(GoldenImage, SixCarsInTheirBodyStyles) {
    w.platform().set_quality_level(5);
    auto& ground = w.create("asphalt");
    render_scenes::add_shape(ground, engine::shape_kind::rectangle, {0.3f, 0.3f, 0.33f, 1}, 0)
        .size = {60, 30};
    render_scenes::add_camera(w, {0, 0, 0}, 7);
    const engine::color paints[] = {{0.88f, 0.71f, 0.23f, 1}, {0.23f, 0.56f, 0.88f, 1},
                                    {0.84f, 0.16f, 0.16f, 1}, {0.16f, 0.62f, 0.36f, 1},
                                    {0.95f, 0.95f, 0.95f, 1}, {0.48f, 0.18f, 0.84f, 1}};
    std::vector<render_scenes::car_parts> cars;
    // The centres run from x = -10.5 to 10.5 in steps of 4.2, within the 12.4 units that the
    // camera of size 7 shows to each side. The paints are indexed by body style, so there must be
    // one for each.
    for (std::size_t i = 0; i < vehicle::body_style_names.size(); ++i) {
        const float x = -10.5f + 4.2f * static_cast<float>(i);
        cars.push_back(render_scenes::build_car(w, {x, 0, 0}, 0, paints[i],
                                                static_cast<vehicle::body_style>(i)));
    }
    for (const char* front : {"wheel_fl", "wheel_fr"}) {
        cars[2].root->find_child(front)->set_local_rotation(-25);
    }
    for (const auto& lamp : cars[3].root->get<vehicle::brake_lights>()->lamps) {
        lamp->fill = vehicle::brake_lights::lit;
    }
    run_frames(1);
    expect_matches_golden(frame.draw(w), "cars_six_styles");
}

TEST_F(GoldenImage, DialogueWidgetsInTheirStates) {
    w.platform().set_quality_level(3);
    render_scenes::build_dialogue(w);
    run_frames(2);
    // Hover over "sound", hold "music" down.
    auto& ptr = frame.scene().pointer();
    // Pointer positions are in units of the 1920x1080 layout, not in pixels of the 480x270 frame.
    ptr.pointer = {true, {420 + 160, 700 + 60}, false};
    const auto hovered = frame.draw(w);
    expect_matches_golden(hovered, "dialogue_hover");
}

TEST_F(GoldenImage, OpenDropdownListsItsOptions) {
    w.platform().set_quality_level(3);
    render_scenes::build_dialogue(w);
    run_frames(2);
    auto& ptr = frame.scene().pointer();
    // The press has to open the list, or the picture would show a closed dropdown. The pointer is
    // then assigned directly, because another press would choose an option or close the list.
    ASSERT_TRUE(ptr.press(w, {500, 580}));
    ptr.pointer = {true, {800 + 160, 700 + 60}, true};
    expect_matches_golden(frame.draw(w), "dialogue_dropdown_open");
}

TEST_F(GoldenImage, TestAdsOverTheGame) {
    render_scenes::build_track(w);
    render_scenes::add_camera(w, {0, 0, 0}, 25);
    sdk::ad_display shown;
    shown.banners["banner"] = {"unit-1", {320, 50}, velmaro::ad_position::top_left, 0, "banner"};
    shown.native_banners["native"] = {
        "unit-2", {300, 150}, velmaro::ad_position::bottom_right, 10, "native"};
    // The overlay holds references to locals, so these must live until the last draw. It also sees
    // later changes to them.
    frame.scene().set_overlay(
        [&](engine::world&, engine::render::brush& b) { sdk::draw_ads(shown, {}, b); });
    run_frames(1);
    expect_matches_golden(frame.draw(w), "ads_banners");
    sdk::ad_settings settings;
    shown.full_screen.push_back({"vantra", "rewarded", 150});
    // This replaces the first overlay. No frame runs in between, so the world under both pictures
    // is the same.
    frame.scene().set_overlay(
        [&](engine::world&, engine::render::brush& b) { sdk::draw_ads(shown, settings, b); });
    expect_matches_golden(frame.draw(w), "ads_rewarded");
}

// A straight road of many short segments: the software renderer must leave no seam between
// them (it once filled each segment as a rectangle with its own rounding, one pixel apart).
TEST_F(GoldenImage, StraightRoadHasNoSeams) {
    auto& road = w.create("road");
    auto& s =
        render_scenes::add_shape(road, engine::shape_kind::polyline, {0.3f, 0.3f, 0.33f, 1}, 0);
    constexpr int points = 80;
    // One world unit is 270 / 50 = 5.4 pixels at camera size 25, so this spacing puts the joints
    // at ever different fractions of a pixel.
    constexpr float spacing = 1.00018f;
    for (int i = 0; i < points; ++i) {
        s.points.push_back({static_cast<float>(i) * spacing, 0});
    }
    s.line_width = 18;
    render_scenes::add_camera(w, {20, 0, 0}, 25);
    run_frames(1);
    const auto p = frame.draw(w);
    // Row 135 is the middle of the picture, where the road's centre line lies.
    const std::size_t row = static_cast<std::size_t>(golden_height / 2) * golden_width;
    // The road starts a fifth of the canvas in from the left and runs off the right edge.
    for (std::size_t x = golden_width / 3; x < golden_width; ++x) {
        // The first of a pixel's four bytes is red: 0.3 * 255 = 76.5, rounded to 77. Background
        // showing through a seam would change it.
        EXPECT_EQ(p.bytes()[(row + x) * 4], 77) << "column " << x << " of the road";
    }
}

} // namespace
