/*
 * Tests that shapes which stay still are kept as a ready-made ground, and that a picture using it
 * matches one painted from scratch. The first group works on draw lists: one painter paints the
 * same world frame after frame, and its ground triangles are compared with those of a fresh
 * painter that has no earlier frame to build on. The second group compares pixels the same way,
 * setting a long-used window against a new one. In both, the history held by the painter or window
 * is what is under test, so the number and order of paints matter.
 */
#include "engine/backend/sdl/software_frame.hpp"
#include "engine/render/scene_painter.hpp"
#include "support/scratch_dir.hpp"
#include "testbed/render_scenes.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using engine::render::draw_list;
using engine::render::vertex;

constexpr float position_tolerance = 0.01f;

// The shift is added to a alone, so the kept vertex goes first and the usual one second. Tints
// must be equal exactly; only positions get a tolerance, for the rounding of float sums.
bool same_vertex(const vertex& a, const vertex& b, engine::vec2 shift) {
    return std::fabs(a.position.x + shift.x - b.position.x) < position_tolerance &&
           std::fabs(a.position.y + shift.y - b.position.y) < position_tolerance &&
           a.tint == b.tint;
}

// Whether the first `count` triangles drawn the usual way appear, in their order, among the
// ground's triangles once these are moved by its offset: the ground draws what the usual path
// would, and more (it is not cut to the screen).
bool ground_holds_in_order(const draw_list& ground_list, const std::vector<vertex>& usual,
                           std::size_t count) {
    // The ground must be present here, so callers assert it before they call.
    const auto& g = *ground_list.ground();
    const std::vector<vertex>& kept = *g.triangles;
    std::size_t k = 0;
    for (std::size_t i = 0; i < count; i += 3) {
        // k only moves forward, which is what checks the order: with kept A B C D, usual A C
        // passes by skipping B, while C A fails because A is already behind. The size test comes
        // first so that kept[k + 2] is not read past the end.
        while (k + 3 <= kept.size() && !(same_vertex(kept[k], usual[i], g.offset) &&
                                         same_vertex(kept[k + 1], usual[i + 1], g.offset) &&
                                         same_vertex(kept[k + 2], usual[i + 2], g.offset))) {
            k += 3;
        }
        if (k + 3 > kept.size()) {
            return false;
        }
        // Step past the match, so that two equal usual triangles need two kept ones.
        k += 3;
    }
    return true;
}

class StillGround : public ::testing::Test {
protected:
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    engine::render::scene_painter painter;
    draw_list list;
    engine::camera* cam = nullptr;

    void SetUp() override {
        w.platform().set_quality_level(engine::max_quality_level);
        render_scenes::build_track(w);
        cam = &render_scenes::add_camera(w, {6, -4, 0}, 14);
        w.run_frame();
    }
    void paint() { painter.paint(w, list, {0.5f}); }
    // The triangles of a fresh painter, which draws everything the usual way.
    std::vector<vertex> usual_triangles() {
        engine::render::scene_painter fresh;
        draw_list once;
        fresh.paint(w, once, {0.5f});
        // An EXPECT, as gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_FALSE(once.ground().has_value());
        return once.vertices();
    }
};

TEST_F(StillGround, KeptFromTheSecondFrameWhileTheCameraSlides) {
    paint();
    EXPECT_FALSE(list.ground()) << "the first frame paints everything";
    const std::size_t usual_count = list.vertices().size();
    // A copy, because the next paint() fills the same list again.
    const std::vector<vertex> usual = list.vertices();

    paint();
    ASSERT_TRUE(list.ground());
    const std::size_t moving_count = list.vertices().size();
    EXPECT_LT(moving_count, usual_count) << "the track is no longer in the frame's own triangles";
    // The ground lies beneath everything else, so what left the frame's own list is the front of
    // the usual one. With 300 usual vertices and 90 remaining, the first 210 are looked for in the
    // ground.
    EXPECT_TRUE(ground_holds_in_order(list, usual, usual_count - moving_count));
    const auto version = list.ground()->version;

    cam->object().set_position({-9, 7, 0});
    paint();
    ASSERT_TRUE(list.ground());
    EXPECT_EQ(list.ground()->version, version) << "sliding keeps the drawing";
    // The usual path cuts to the screen, so the new camera position needs a new reference.
    const std::vector<vertex> there = usual_triangles();
    EXPECT_TRUE(ground_holds_in_order(list, there, there.size() - list.vertices().size()));
}

TEST_F(StillGround, ATurningCameraOrAMovedShapePaintsAsUsualThatFrame) {
    paint();
    paint();
    ASSERT_TRUE(list.ground());
    const auto version = list.ground()->version;
    // The angles are 5, 10 and 15, so each paint sees a camera turned since the one before.
    for (int frame = 1; frame <= 3; ++frame) {
        cam->object().set_rotation(static_cast<float>(frame) * 5);
        paint();
        EXPECT_FALSE(list.ground()) << "turned in frame " << frame;
    }
    // The angle stays at 15, so this frame matches the last one and the ground returns, drawn anew
    // for that angle.
    paint();
    ASSERT_TRUE(list.ground()) << "still again";
    EXPECT_NE(list.ground()->version, version);

    auto* island = w.find("island");
    ASSERT_NE(island, nullptr);
    island->set_position({0.5f, 0, 0});
    paint();
    EXPECT_FALSE(list.ground());
    paint();
    ASSERT_TRUE(list.ground());
    const std::vector<vertex> moved = usual_triangles();
    EXPECT_TRUE(ground_holds_in_order(list, moved, moved.size() - list.vertices().size()));
}

TEST_F(StillGround, OnlyStillShapesUnderEverythingElseJoinIt) {
    // A moving shape under the track: the track above it cannot be drawn before it.
    auto& under = render_scenes::add_shape(w.create("under"), engine::shape_kind::circle,
                                           engine::color::red(), -1);
    under.radius = 3;
    paint();
    paint();
    EXPECT_FALSE(list.ground());
    under.still = true;
    // Two paints again: after a change one frame is painted the usual way, and the next can have
    // the ground.
    paint();
    paint();
    ASSERT_TRUE(list.ground());
    // The finish line (layer 0, not still) and everything above stay the frame's own.
    bool finish_drawn = false;
    for (const vertex& v : list.vertices()) {
        finish_drawn = finish_drawn || v.tint == engine::color::white();
    }
    EXPECT_TRUE(finish_drawn);
}

// The window keeps the ground as tiles of pixels; a frame drawn from them looks like one drawn
// shape by shape.
class GroundTiles : public ::testing::Test {
protected:
    static constexpr int width = 480;
    static constexpr int height = 270;
    // 10 pixels a metre at this size: the camera moves by whole pixels.
    static constexpr float half_height = 13.5f;
    static constexpr int channel_tolerance = 24;
    // Of 480 x 270 = 129600 pixels, 388 may differ and 389 fail.
    static constexpr double max_differing_share = 0.003;

    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};

    void SetUp() override {
        w.platform().set_quality_level(engine::max_quality_level);
        render_scenes::build_track(w);
    }

    static void expect_alike(const engine::rgba_image& a, const engine::rgba_image& b,
                             const std::string& what) {
        ASSERT_EQ(a.bytes().size(), b.bytes().size());
        std::size_t differing = 0;
        const std::size_t pixels = a.bytes().size() / 4;
        for (std::size_t i = 0; i < pixels; ++i) {
            for (std::size_t c = 0; c < 4; ++c) {
                if (std::abs(int{a.bytes()[i * 4 + c]} - int{b.bytes()[i * 4 + c]}) >
                    channel_tolerance) {
                    ++differing;
                    // One channel is enough, so a pixel counts once however many of its channels
                    // differ.
                    break;
                }
            }
        }
        const double share = static_cast<double>(differing) / static_cast<double>(pixels);
        if (share > max_differing_share) {
            // Both pictures are written only on a failure, so that they can be compared by eye.
            const auto dir = std::filesystem::path(::testing::TempDir());
            engine::write_png(dir / (what + ".tiles.png"), a);
            engine::write_png(dir / (what + ".usual.png"), b);
        }
        EXPECT_LE(share, max_differing_share) << differing << " pixels differ: " << what;
    }
};

TEST_F(GroundTiles, FramesFromTilesMatchFramesDrawnShapeByShape) {
    auto& cam = render_scenes::add_camera(w, {0, 0, 0}, half_height);
    w.run_frame();
    engine::sdl::software_frame window(width, height);
    const engine::rgba_image usual = window.draw(w);
    // The window's second draw of an unchanged scene, set against its own first.
    expect_alike(window.draw(w), usual, "in place");

    // At 10 pixels a metre this is -237 and 82 pixels, both whole, so tiles and shapes land on the
    // same pixel grid.
    cam.object().set_position({-23.7f, 8.2f, 0});
    const engine::rgba_image slid = window.draw(w);
    engine::sdl::software_frame fresh(width, height);
    expect_alike(slid, fresh.draw(w), "after sliding");

    // Across the whole track and back: tiles leave the texture and come back drawn anew.
    constexpr int steps = 24;
    constexpr float step_m = 6.1f;
    for (int i = 0; i <= 2 * steps; ++i) {
        // Counts 0 to 24 and back to 0 (i = 25 gives 23), taking the camera from x = -70 to 76.4
        // and back in steps of 61 pixels.
        const int along = i <= steps ? i : 2 * steps - i;
        cam.object().set_position({-70 + step_m * static_cast<float>(along), 3.4f, 0});
        // The picture is dropped; the draw is made for its effect on the window's tiles.
        window.draw(w);
    }
    engine::sdl::software_frame again(width, height);
    expect_alike(window.draw(w), again.draw(w), "after a long slide");
}

} // namespace
