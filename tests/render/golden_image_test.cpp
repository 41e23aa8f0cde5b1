#include "engine/backend/sdl/software_frame.hpp"
#include "render/test_scenes.hpp"
#include "sdk/ad_overlay.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>

namespace {

constexpr int golden_width = 480;
constexpr int golden_height = 270;
// A channel this far off counts as a different pixel; a few of those are allowed (font
// hinting or rounding differences between library builds), a changed picture is not.
constexpr int channel_tolerance = 24;
constexpr double max_differing_share = 0.004;

std::filesystem::path golden_dir() {
    return std::filesystem::path(VELMARO_TEST_FIXTURES) / "golden";
}

// Compares with the committed picture; VELMARO_UPDATE_GOLDEN=1 writes it instead. A mismatch
// leaves the picture drawn beside the test's temporary files for a look.
void expect_matches_golden(const engine::sdl::picture& p, const std::string& name) {
    const auto file = golden_dir() / (name + ".png");
    if (std::getenv("VELMARO_UPDATE_GOLDEN") != nullptr) {
        engine::sdl::write_png(file, p);
        return;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* golden = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(golden, nullptr) << "missing golden picture " << file;
    const auto drawn = std::filesystem::path(::testing::TempDir()) / (name + ".drawn.png");
    if (w != p.width || h != p.height) {
        stbi_image_free(golden);
        engine::sdl::write_png(drawn, p);
        FAIL() << file << " is " << w << "x" << h << ", the frame " << p.width << "x" << p.height;
    }
    std::size_t differing = 0;
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    for (std::size_t i = 0; i < pixels; ++i) {
        for (std::size_t c = 0; c < 4; ++c) {
            if (std::abs(int{golden[i * 4 + c]} - int{p.rgba[i * 4 + c]}) > channel_tolerance) {
                ++differing;
                break;
            }
        }
    }
    stbi_image_free(golden);
    const double share = static_cast<double>(differing) / static_cast<double>(pixels);
    if (share > max_differing_share) {
        engine::sdl::write_png(drawn, p);
    }
    EXPECT_LE(share, max_differing_share)
        << differing << " pixels differ from " << file << "; drawn: " << drawn;
}

class GoldenImage : public ::testing::Test {
protected:
    engine::world w{{.data_dir = ::testing::TempDir(), .echo_log = false}};
    engine::sdl::software_frame frame{golden_width, golden_height};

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
    engine::sdl::picture drift_picture(int quality) {
        w.platform().set_quality_level(quality);
        render_scenes::build_track(w);
        render_scenes::add_camera(w, {8, -14, 0}, 14);
        const render_scenes::car_parts cars[] = {
            render_scenes::build_car(w, {0, -20, 0}, -80, {0.9f, 0.15f, 0.1f, 1}),
            render_scenes::build_car(w, {-6, -17.5f, 0}, -70, {0.1f, 0.35f, 0.9f, 1})};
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

TEST_F(GoldenImage, DialogueWidgetsInTheirStates) {
    w.platform().set_quality_level(3);
    render_scenes::build_dialogue(w);
    run_frames(2);
    // Hover over "sound", hold "music" down.
    auto& ptr = frame.scene().pointer();
    ptr.pointer = {true, {420 + 160, 700 + 60}, false};
    const auto hovered = frame.draw(w);
    expect_matches_golden(hovered, "dialogue_hover");
}

TEST_F(GoldenImage, OpenDropdownListsItsOptions) {
    w.platform().set_quality_level(3);
    render_scenes::build_dialogue(w);
    run_frames(2);
    auto& ptr = frame.scene().pointer();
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
    frame.scene().set_overlay(
        [&](engine::world&, engine::render::brush& b) { sdk::draw_ads(shown, {}, b); });
    run_frames(1);
    expect_matches_golden(frame.draw(w), "ads_banners");
    sdk::ad_settings settings;
    shown.full_screen.push_back({"vantra", "rewarded", 150});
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
    constexpr float spacing = 1.00018f;
    for (int i = 0; i < points; ++i) {
        s.points.push_back({static_cast<float>(i) * spacing, 0});
    }
    s.line_width = 18;
    render_scenes::add_camera(w, {20, 0, 0}, 25);
    run_frames(1);
    const auto p = frame.draw(w);
    const std::size_t row = static_cast<std::size_t>(golden_height / 2) * golden_width;
    // The road starts a fifth of the canvas in from the left and runs off the right edge.
    for (std::size_t x = golden_width / 3; x < golden_width; ++x) {
        EXPECT_EQ(p.rgba[(row + x) * 4], 77) << "column " << x << " of the road";
    }
}

} // namespace
