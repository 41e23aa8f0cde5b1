/*
 * Checks the drawing code by its numbers rather than by pictures, from geometry up to whole
 * scenes. Outlines and lines are triangulated or simplified, a brush turns shapes into entries of
 * a draw list, and the scene painter fills such a list from a world's cameras, shapes, trails and
 * panels. Most checks count vertices, since a plain rectangle or line segment comes as two
 * triangles, six vertices. The pointer tests go the other way, from a position on the 1920x1080
 * layout to the control it meets.
 */
#include "engine/backend/sdl/letterbox.hpp"
#include "engine/render/brush.hpp"
#include "engine/render/quality.hpp"
#include "engine/render/scene_painter.hpp"
#include "engine/render/simplify.hpp"
#include "engine/render/touch_controls.hpp"
#include "engine/render/triangulate.hpp"
#include "engine/render/ui_painter.hpp"
#include "support/scratch_dir.hpp"
#include "testbed/render_scenes.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// signed_area2 gives twice the area, with a sign that depends on the winding. Taking the absolute
// value per triangle keeps triangles of opposite winding from cancelling out, so overlaps make the
// sum too large.
float triangles_area(const std::vector<engine::vec2>& pts, const std::vector<int>& tris) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        sum += std::fabs(engine::render::signed_area2(
                   {pts[tris[i]], pts[tris[i + 1]], pts[tris[i + 2]]})) /
               2;
    }
    return sum;
}

TEST(Triangulate, CoversConcaveOutlinesOfEitherWinding) {
    const std::vector<std::vector<engine::vec2>> outlines = {
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}},                                 // square
        {{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}}, // U shape
        {{0, 6}, {2, 6}, {2, 2}, {4, 2}, {4, 6}, {6, 6}, {6, 0}, {0, 0}}, // U, other winding
        {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}},                         // a point on a side
    };
    for (const auto& pts : outlines) {
        const auto tris = engine::render::triangulate(pts);
        // The U has an area of 36 - 8 = 28. Triangles that filled its notch would add up to 36.
        // The outline's own area needs the absolute value too, as reversing the points flips its
        // sign.
        EXPECT_NEAR(triangles_area(pts, tris), std::fabs(engine::render::signed_area2(pts)) / 2,
                    1e-3f)
            << "outline of " << pts.size() << " points";
    }
}

TEST(Brush, FeatherAddsAFadingFringeOnlyWhenAntialiased) {
    engine::render::draw_list hard;
    engine::render::draw_list soft;
    engine::render::brush(hard, {.feather = 0, .pixel = 1, .max_circle_segments = 16})
        .fill_rect({10, 10, 100, 50}, engine::color::white());
    engine::render::brush(soft, {.feather = 1, .pixel = 1, .max_circle_segments = 16})
        .fill_rect({10, 10, 100, 50}, engine::color::white());
    EXPECT_EQ(hard.vertices().size(), 6u);
    ASSERT_GT(soft.vertices().size(), 6u);
    // Vertices with zero alpha form the outer rim of the fringe. With a feather of one pixel it
    // lies at 10 - 1 = 9. If there were none, min_x would keep its huge start value and the check
    // would fail.
    float min_x = 1e9f;
    for (const auto& v : soft.vertices()) {
        if (v.tint.a == 0) {
            min_x = std::min(min_x, v.position.x);
        }
    }
    EXPECT_FLOAT_EQ(min_x, 9) << "the fringe lies outside the edge";
}

TEST(Brush, SoftCirclesComeAsDiscsThatStandForAFanFadingToTheRim) {
    engine::render::draw_list list;
    engine::render::brush b(list, {.feather = 1, .pixel = 1, .max_circle_segments = 64});
    const engine::color smoke{0.8f, 0.8f, 0.8f, 0.5f};
    b.soft_circle({100, 100}, 40, smoke);
    b.soft_circle({140, 100}, 3, smoke);
    ASSERT_EQ(list.items().size(), 1u) << "one run for both";
    EXPECT_EQ(list.items()[0].what, engine::render::draw_item::kind::soft_discs);
    ASSERT_EQ(list.soft_discs().size(), 2u);
    EXPECT_TRUE(list.vertices().empty());
    const auto& big = list.soft_discs()[0];
    const auto& small = list.soft_discs()[1];
    EXPECT_GT(big.sides, small.sides) << "more sides where they would show";
    std::vector<engine::render::vertex> fan;
    // Each side of the disc gives one triangle, in the order centre, rim, rim. The centre carries
    // the full tint and the rim is transparent, which makes the fade.
    engine::render::soft_disc_triangles(big, fan);
    ASSERT_EQ(fan.size(), static_cast<std::size_t>(3 * big.sides));
    for (std::size_t i = 0; i < fan.size(); i += 3) {
        EXPECT_EQ(fan[i].tint, smoke);
        EXPECT_EQ(fan[i + 1].tint.a, 0);
        EXPECT_NEAR((fan[i + 2].position - big.centre).length(), big.radius, 1e-3f);
    }
}

TEST(Brush, CullsWhatLiesWhollyOutsideItsBounds) {
    engine::render::draw_list list;
    engine::render::brush b(list, {.cull = true, .bounds = {0, 0, 100, 100}});
    // The rectangle starts at x = 200, right of the bounds, and the circle reaches only to x = -30
    // + 20 = -10, left of them.
    b.fill_rect({200, 10, 50, 50}, engine::color::white());
    b.fill_circle({-30, 50}, 20, engine::color::white());
    EXPECT_TRUE(list.vertices().empty());
    b.fill_rect({90, 90, 50, 50}, engine::color::white()); // overlaps a corner
    EXPECT_EQ(list.vertices().size(), 6u);
    // Emptied so that the count below is of the road alone.
    list.clear();
    // A long road across the bounds keeps only the segments that cross them.
    std::vector<engine::vec2> road;
    for (int x = -500; x <= 500; x += 10) {
        road.push_back({static_cast<float>(x), 50});
    }
    b.stroke(road, 10, false, engine::color::white());
    // Of the 100 segments, ten lie between x = 0 and 100, and one more on each side touches the
    // edge of the bounds: 12 segments of 6 vertices.
    EXPECT_EQ(list.vertices().size(), 12u * 6u);
}

TEST(Simplify, StraightsCollapseAndCurvesStayWithinTolerance) {
    std::vector<engine::vec2> line;
    for (int i = 0; i <= 100; ++i) {
        // Every other point is 0.001 off the line, far below the tolerance of 0.25, so the wobble
        // must not keep points alive.
        line.push_back({static_cast<float>(i), 0.001f * static_cast<float>(i % 2)});
    }
    std::vector<engine::vec2> out;
    engine::render::simplify_polyline(line, 0.25f, false, out);
    ASSERT_GE(out.size(), 2u);
    EXPECT_LE(out.size(), 3u) << "a long straight needs no more than its reach limit allows";
    EXPECT_EQ(out.front(), line.front());
    EXPECT_EQ(out.back(), line.back());

    std::vector<engine::vec2> ring;
    constexpr int samples = 360;
    constexpr float radius = 200;
    // The ring stops one step short of a full turn: the closed flag joins the last point to the
    // first, so no point is repeated.
    for (int i = 0; i < samples; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / samples;
        ring.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    // The same output vector is used again, and the call must replace its contents: the first
    // point is checked to be the ring's, not the line's.
    engine::render::simplify_polyline(ring, 0.25f, true, out);
    // A chord over 5 samples strays 200 * (1 - cos 2.5°) = 0.19 from the circle, one over 6
    // samples 0.27. Spans of 5 would leave 72 points, well between the limits of 20 and 120.
    EXPECT_LT(out.size(), ring.size() / 3) << "a gentle curve needs fewer points";
    EXPECT_GT(out.size(), 20u);
    EXPECT_EQ(out.front(), ring.front());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Every kept chord stays within the tolerance of the circle.
        const engine::vec2 mid = (out[i] + out[(i + 1) % out.size()]) * 0.5f;
        // A chord is farthest from its circle at the middle, so checking the midpoint is enough.
        // The limit of 0.3 is the tolerance of 0.25 plus some room for rounding.
        EXPECT_GT(mid.length(), radius - 0.3f) << "chord " << i;
    }
}

TEST(Quality, EachLevelSpendsAtLeastAsMuchAsTheOneBelow) {
    // Stops one below the top level because each pass also reads the preset for q + 1.
    for (int q = engine::min_quality_level; q < engine::max_quality_level; ++q) {
        const auto lo = engine::render::preset_for(q);
        const auto hi = engine::render::preset_for(q + 1);
        EXPECT_GE(hi.trail_points, lo.trail_points) << q;
        EXPECT_GE(hi.max_puffs, lo.max_puffs) << q;
        EXPECT_GE(hi.max_circle_segments, lo.max_circle_segments) << q;
        EXPECT_GE(hi.antialias, lo.antialias) << q;
    }
    EXPECT_EQ(engine::render::preset_for(0).trail_points, 0);
    EXPECT_EQ(engine::render::preset_for(0).max_puffs, 0);
    EXPECT_TRUE(engine::render::preset_for(5).antialias);
    // A level above the highest gets the same number of puffs as the highest.
    EXPECT_EQ(engine::render::preset_for(9).max_puffs, engine::render::preset_for(5).max_puffs);
}

TEST(Letterbox, FitsTheCanvasAndMapsPointsBothWays) {
    // A window size in pixels, then the bars' offsets and the scale expected for it.
    struct cas {
        int w, h;
        float ox, oy, scale;
    };
    // The scale is the smaller of w / 1920 and h / 1080, and the space left over is split evenly.
    // For 1000x1000 the canvas is 1000 * 1080 / 1920 = 562.5 high, which leaves (1000 - 562.5) / 2
    // = 218.75 above it. For 2000x1080 the bars are 40 wide at the sides.
    const cas cases[] = {{1920, 1080, 0, 0, 1},
                         {1280, 720, 0, 0, 2.0f / 3},
                         {1000, 1000, 0, 218.75f, 1000.0f / 1920},
                         {2000, 1080, 40, 0, 1}};
    for (const cas& c : cases) {
        const auto box = engine::sdl::letterbox::fit(c.w, c.h);
        EXPECT_NEAR(box.offset_x, c.ox, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(box.offset_y, c.oy, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(box.scale, c.scale, 1e-5f) << c.w << "x" << c.h;
        const engine::vec2 back = box.to_layout(box.to_pixels({960, 540}));
        EXPECT_NEAR(back.x, 960, 1e-3f);
        EXPECT_NEAR(back.y, 540, 1e-3f);
    }
}

TEST(TouchPads, FingersOnThePadsDrive) {
    const auto& pads = engine::render::touch_pads();
    // Finds a pad's centre by its kind, so the test does not depend on the layout or order of the
    // pads. A kind that is not in the list gives the point (0, 0).
    const auto centre = [&](engine::render::touch_pad which) {
        for (const auto& p : pads) {
            if (p.pad == which) {
                return engine::vec2{p.area.x + p.area.width / 2, p.area.y + p.area.height / 2};
            }
        }
        return engine::vec2{};
    };
    using engine::render::touch_pad;
    auto a =
        engine::render::touch_axes({centre(touch_pad::steer_left), centre(touch_pad::throttle)});
    EXPECT_EQ(a.steer, -1);
    EXPECT_EQ(a.throttle, 1);
    EXPECT_EQ(a.brake, 0);
    // Left and right held together cancel out to 0, while the two brakes are reported separately.
    a = engine::render::touch_axes({centre(touch_pad::steer_left), centre(touch_pad::steer_right),
                                    centre(touch_pad::handbrake), centre(touch_pad::brake)});
    EXPECT_EQ(a.steer, 0);
    EXPECT_EQ(a.handbrake, 1);
    EXPECT_EQ(a.brake, 1);
    EXPECT_EQ(engine::render::touch_axes({{960, 540}}).throttle, 0) << "mid-screen is no pad";
}

TEST(UiPointer, DropdownOpensChoosesAndClosesBesideTheList) {
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    auto& o = render_scenes::ui_object(w, "quality_dropdown", {100, 100, 400, 60});
    auto& d = o.add<engine::dropdown>();
    d.options = {"low", "mid", "high"};
    int changes = 0;
    d.on_value_changed = [&] { ++changes; };
    w.run_frame();
    // Remembers the open dropdown between presses, so the order of the presses below matters.
    engine::render::ui_pointer p;
    EXPECT_FALSE(p.press(w, {50, 50})) << "a press elsewhere goes on to the buttons";
    ASSERT_TRUE(p.press(w, {200, 120}));
    EXPECT_EQ(p.open_dropdown(), &d);
    const engine::rect high = engine::render::dropdown_option_rect({100, 100, 400, 60}, 2, 3);
    // While the list is open, a press inside an option's rectangle chooses it. The value is the
    // option's index, so "high" is 2, and the change is reported once.
    EXPECT_TRUE(p.press(w, {high.x + 5, high.y + 5}));
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.open_dropdown(), nullptr);
    // Choosing closed the list, so the same press on the box opens it again.
    ASSERT_TRUE(p.press(w, {200, 120}));
    // The press counts as handled although it hits nothing, so it is not passed on to the buttons,
    // and the value stays as it was.
    EXPECT_TRUE(p.press(w, {1500, 900})) << "a press beside the open list only closes it";
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(p.open_dropdown(), nullptr);

    // A dialogue's cover over the dropdown keeps it shut.
    auto& cover = render_scenes::ui_object(w, "cover", {0, 0, 1920, 1080});
    cover.add<engine::image>(engine::color{0, 0, 0, 0.5f}).blocks_pointer = true;
    w.run_frame();
    // This position opened the list twice above. Now the cover takes the pointer, so the press is
    // not handled by the dropdown.
    EXPECT_FALSE(p.press(w, {200, 120}));
    EXPECT_EQ(p.open_dropdown(), nullptr);
}

TEST(UiPainter, BlinkPulsesBetweenFaintAndFull) {
    EXPECT_FLOAT_EQ(engine::render::blink_alpha(0), 1);
    // One pulse takes 0.8 s: full at both ends, faintest near the middle.
    EXPECT_LT(engine::render::blink_alpha(0.4), 0.2f);
    EXPECT_FLOAT_EQ(engine::render::blink_alpha(0.8), 1);
}

TEST(ScenePainter, DrawsTheHighestEnabledCameraAndHonoursShapeQuality) {
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    render_scenes::add_camera(w, {0, 0, 0}, 10).depth = 1;
    auto& far = render_scenes::add_camera(w, {100, 0, 0}, 10);
    // This camera looks at x = 100 and sees 17.8 units to each side, so the dot at the origin is
    // out of its view.
    far.depth = 5;
    auto& dot = w.create("dot");
    auto& s = render_scenes::add_shape(dot, engine::shape_kind::rectangle, engine::color::red(), 0);
    s.size = {2, 2};
    s.min_quality = 3;
    w.run_frame();
    engine::render::scene_painter painter;
    engine::render::draw_list list;
    // Reads the list each time it is called, so it can be used after every paint. Only the exact
    // red counts, which leaves out the faded rim of a soft edge.
    const auto red_vertices = [&] {
        std::vector<engine::vec2> found;
        for (const auto& v : list.vertices()) {
            if (v.tint == engine::color::red()) {
                found.push_back(v.position);
            }
        }
        return found;
    };
    w.platform().set_quality_level(2);
    painter.paint(w, list, {});
    EXPECT_TRUE(red_vertices().empty()) << "below its quality the shape is left out";
    w.platform().set_quality_level(3);
    // With the camera of depth 5 off, the one of depth 1 is the highest still enabled.
    far.set_enabled(false);
    painter.paint(w, list, {});
    const auto red = red_vertices();
    ASSERT_FALSE(red.empty());
    // The camera at depth 1 looks at the dot: 54 layout units per world unit, centred.
    for (engine::vec2 p : red) {
        // 1080 / (2 * 10) = 54. The dot is 2 units wide, so its edges lie 54 from the centre on
        // each side, give or take about one unit for a softened edge.
        EXPECT_NEAR(std::fabs(p.x - 960), 54, 1.01f);
        EXPECT_NEAR(std::fabs(p.y - 540), 54, 1.01f);
    }
}

TEST(ScenePainter, GroundCoveringTheCanvasBecomesItsBackground) {
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    render_scenes::add_camera(w, {0, 0, 0}, 10);
    const engine::color grass{0.2f, 0.5f, 0.2f, 1};
    auto& ground =
        render_scenes::add_shape(w.create("ground"), engine::shape_kind::rectangle, grass, -100);
    ground.size = {100, 100};
    auto& patch = render_scenes::add_shape(w.create("patch"), engine::shape_kind::rectangle,
                                           engine::color::red(), -50);
    patch.size = {5, 5};
    w.run_frame();
    engine::render::scene_painter painter;
    engine::render::draw_list list;
    painter.paint(w, list, {});
    EXPECT_EQ(list.background(), grass);
    // The 100x100 ground covers the view of 35.6 x 20 units, so its colour becomes the background
    // and only the patch's two triangles remain.
    EXPECT_EQ(list.vertices().size(), 6u) << "the ground is not drawn, the patch is";
    ground.size = {30, 30}; // the canvas is 35.6 x 20 world units: its corners now show
    painter.paint(w, list, {});
    EXPECT_NE(list.background(), grass);
    // Ground and patch, 6 vertices each. The list still held 6 from the first paint, so a total of
    // 12 also shows that painting starts the list anew.
    EXPECT_EQ(list.vertices().size(), 12u);
}

// A panel that hides the whole canvas takes the place of everything drawn before it, as the
// colour the canvas is cleared to; one that lets anything show through is drawn as it is.
TEST(ScenePainter, AnOpaquePanelOverTheWholeCanvasBecomesItsBackground) {
    const engine::color backdrop{0.04f, 0.05f, 0.08f, 1};
    // A panel's area and alpha, and whether it must turn into the background.
    struct row {
        const char* name;
        engine::rect area;
        float alpha;
        bool becomes_background;
    };
    const row rows[] = {
        {"the canvas, opaque", {0, 0, engine::layout_width, engine::layout_height}, 1, true},
        {"beyond the canvas",
         {-10, -10, engine::layout_width + 20, engine::layout_height + 20},
         1,
         true},
        {"the canvas, translucent",
         {0, 0, engine::layout_width, engine::layout_height},
         0.9f,
         false},
        {"a pixel short", {0, 0, engine::layout_width - 1, engine::layout_height}, 1, false},
        {"moved down", {0, 1, engine::layout_width, engine::layout_height}, 1, false},
    };
    for (const row& r : rows) {
        engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
        render_scenes::add_camera(w, {0, 0, 0}, 10);
        // The dot is in the middle of the canvas, under the panel in every row, and tells whether
        // the scene below was drawn.
        auto& dot = render_scenes::add_shape(w.create("dot"), engine::shape_kind::rectangle,
                                             engine::color::red(), 0);
        dot.size = {2, 2};
        auto& canvas = w.create("Canvas");
        canvas.add<engine::ui_rect>(
            engine::rect{0, 0, engine::layout_width, engine::layout_height});
        auto& screen = w.create("Screen", &canvas);
        screen.add<engine::ui_rect>(r.area);
        screen.add<engine::image>(engine::color{backdrop.r, backdrop.g, backdrop.b, r.alpha});
        // The title is a child of the panel and comes after it, so it must survive when everything
        // before the panel is dropped.
        auto& label = w.create("Title", &screen);
        label.add<engine::ui_rect>(engine::rect{0, 0, 400, 100});
        label.add<engine::text>("TITLE");
        w.run_frame();
        engine::render::scene_painter painter;
        engine::render::draw_list list;
        painter.paint(w, list, {});
        // The backdrop's red is 0.04, so a full red channel can only come from the dot.
        const bool red_drawn =
            std::any_of(list.vertices().begin(), list.vertices().end(),
                        [](const engine::render::vertex& v) { return v.tint.r == 1; });
        // Must stop the test here, since back() on an empty list is undefined.
        ASSERT_FALSE(list.texts().empty()) << r.name << ": what comes after the panel is drawn";
        EXPECT_EQ(list.texts().back().value, "TITLE") << r.name;
        if (r.becomes_background) {
            EXPECT_EQ(list.background(), backdrop) << r.name;
            EXPECT_FALSE(red_drawn) << r.name << ": hidden under the panel";
            // Neither the dot nor the panel itself leaves triangles behind: the background colour
            // does the panel's work.
            EXPECT_TRUE(list.vertices().empty()) << r.name;
        } else {
            EXPECT_NE(list.background(), backdrop) << r.name;
            EXPECT_TRUE(red_drawn) << r.name;
        }
    }
}

TEST(ScenePainter, SkidMarksDrawStraightsAsFewQuadsAndKeepTheirFade) {
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    w.platform().set_quality_level(engine::max_quality_level);
    render_scenes::add_camera(w, {0, 0, 0}, 20);
    auto& wheel = w.create("wheel");
    auto& mark = wheel.add<engine::trail>();
    mark.emitting = true;
    engine::render::scene_painter painter;
    constexpr int frames = 120;
    constexpr float step_m = 0.3f;
    for (int i = 0; i < frames; ++i) {
        // The wheel goes from x = -18 to 17.7, just inside the 35.6 units that a camera of size 20
        // shows to each side. The painter advances after each frame, once the wheel is in its new
        // place.
        wheel.set_position({-18 + step_m * static_cast<float>(i), 0, 0});
        w.run_frame();
        painter.advance(w);
    }
    engine::render::draw_list list;
    painter.paint(w, list, {0.5f});
    std::vector<engine::render::vertex> marks;
    for (const auto& v : list.vertices()) {
        // Compares colour without alpha, since alpha falls along the mark.
        if (v.tint.r == mark.tint.r && v.tint.g == mark.tint.g && v.tint.b == mark.tint.b) {
            marks.push_back(v);
        }
    }
    // A hundred and twenty points on a straight line: a couple of quads instead of one between
    // every two points, fading from the oldest end.
    ASSERT_FALSE(marks.empty());
    // Two quads at most. One quad between every two of the 120 points would make 119 * 6 = 714
    // vertices.
    EXPECT_LE(marks.size(), 12u);
    // Each starts at the opposite extreme, so an end of the mark that has no vertices makes the
    // checks below fail.
    float oldest_alpha = 1;
    float newest_alpha = 0;
    for (const auto& v : marks) {
        // Layout x 960 is world x 0, the middle of the path: the older half lies to the left, the
        // newer to the right.
        if (v.position.x < 960) {
            oldest_alpha = std::min(oldest_alpha, v.tint.a);
        } else {
            newest_alpha = std::max(newest_alpha, v.tint.a);
        }
    }
    EXPECT_LT(oldest_alpha, newest_alpha);
    EXPECT_NEAR(newest_alpha, mark.tint.a, 0.01f);
}

} // namespace

// A dropdown's list opens below its box when it fits, above when only that fits, and on the
// roomier side with shorter rows when neither does: never past the canvas's edge.
TEST(UiPointer, DropdownListsStayOnTheCanvas) {
    // The dropdown's box and option count, then the side the list must open on and the height of
    // its rows.
    struct list_case {
        engine::rect box;
        int count;
        bool below;
        float row;
    };
    // A row is as high as the box if the list fits. Six rows of 100 do not fit in the 380 below
    // the third box but just fill the 600 above it. Eight rows fit on neither side of the last
    // two: 580 below gives 580 / 8 = 72.5, and 700 above gives 700 / 8 = 87.5.
    const list_case cases[] = {
        {{100, 100, 400, 60}, 3, true, 60},     {{100, 900, 400, 60}, 3, false, 60},
        {{1240, 600, 380, 100}, 6, false, 100}, // the settings' graphics quality
        {{100, 400, 400, 100}, 8, true, 72.5f}, {{100, 700, 400, 100}, 8, false, 87.5f},
    };
    for (const auto& c : cases) {
        const std::string what =
            "box at y " + std::to_string(c.box.y) + " with " + std::to_string(c.count) + " options";
        for (int i = 0; i < c.count; ++i) {
            const engine::rect r = engine::render::dropdown_option_rect(c.box, i, c.count);
            EXPECT_GE(r.y, 0) << what;
            // The small allowance is for float rounding when the rows fill the space exactly.
            EXPECT_LE(r.y + r.height, engine::layout_height + 0.01f) << what;
            EXPECT_FLOAT_EQ(r.height, c.row) << what;
            EXPECT_EQ(r.y >= c.box.y + c.box.height, c.below) << what << ", option " << i;
        }
        // In order, top to bottom, next to each other.
        const engine::rect first = engine::render::dropdown_option_rect(c.box, 0, c.count);
        const engine::rect second = engine::render::dropdown_option_rect(c.box, 1, c.count);
        // Holds for lists above the box too: the first option is then at the top, farthest from
        // the box.
        EXPECT_FLOAT_EQ(second.y - first.y, c.row) << what;
    }
}
