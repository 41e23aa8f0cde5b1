/*
 * Checks a set of small engine services: audio sources and one-shots, the camera's mapping,
 * handles to things that may be destroyed, and the JSON lines written for events. Most results are
 * read straight after the call, without running a frame. The handle test does need one, because
 * destruction takes effect at the frame's end. The JSON cases call a plain function and use no
 * world.
 */
#include "engine/audio.hpp"
#include "engine/backend/headless/json_line.hpp"
#include "engine/camera.hpp"
#include "engine/world.hpp"
#include "engine/world_fixture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine_test::WorldTest;

TEST_F(WorldTest, AudioSourceTracksPlayPauseAndStop) {
    auto& obj = w_.create("music");
    auto& s = obj.add<engine::audio_source>();
    EXPECT_FALSE(s.is_playing());
    // Pausing a source that is not playing leaves it stopped, not paused.
    s.pause();
    EXPECT_FALSE(s.is_paused());
    s.play();
    EXPECT_TRUE(s.is_playing());
    s.pause();
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(s.is_paused());
    s.play();
    EXPECT_TRUE(s.is_playing());
    EXPECT_FALSE(s.is_paused());
    s.stop();
    EXPECT_FALSE(s.is_playing());
    EXPECT_FALSE(s.is_paused());
    s.play();
    // Hiding the object silences a source that was playing.
    obj.set_active(false);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(WorldTest, PlayOnAwakeSourceStartsWhenItsObjectIsShown) {
    auto& obj = w_.create("BackgroundSound");
    // Hidden before the source is added, so play_on_awake can still be set before the object is
    // first shown.
    obj.set_active(false);
    auto& s = obj.add<engine::audio_source>();
    s.play_on_awake = true;
    EXPECT_FALSE(s.is_playing());
    obj.set_active(true);
    EXPECT_TRUE(s.is_playing());
}

TEST_F(WorldTest, OneShotsPlayAtTheSourcesPositionWithItsVolume) {
    w_.audio().set_recording(true);
    auto& obj = w_.create("car");
    obj.set_position({4, 5, 0});
    auto& s = obj.add<engine::audio_source>();
    s.volume = 0.5f;
    const auto clip = std::make_shared<engine::audio_clip>(engine::audio_clip{"click", 0.1f});
    s.play_one_shot(clip, 0.5f);
    // A null clip is accepted and leaves no record: three calls are made, and two shots are
    // listed.
    s.play_one_shot(nullptr, 1);
    w_.audio().play_clip_at_point(clip, {1, 2, 3}, 0.8f);
    auto& shots = w_.audio().one_shots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "click");
    // The source's volume times the shot's: 0.5 * 0.5 = 0.25. The clip played at a point below
    // belongs to no source and keeps its 0.8 and the position passed in.
    EXPECT_FLOAT_EQ(shots[0].volume, 0.25f);
    EXPECT_EQ(shots[0].position, (engine::vec3{4, 5, 0}));
    EXPECT_FLOAT_EQ(shots[1].volume, 0.8f);
    EXPECT_EQ(shots[1].position, (engine::vec3{1, 2, 3}));
    w_.audio().set_listener_volume(0);
    EXPECT_EQ(w_.audio().listener_volume(), 0);
}

TEST_F(WorldTest, CameraMapsViewportPointsOntoTheWorld) {
    auto& obj = w_.create("MainCamera");
    obj.set_position({10, 20, -10});
    auto& cam = obj.add<engine::camera>();
    cam.half_height = 30;
    const float hw = cam.half_width();
    struct row {
        engine::vec3 viewport;
        engine::vec3 world;
    };
    // Viewport x and y run from 0 to 1 across the view, with 0.5 at the camera, and z is added to
    // the camera's own. With a half height of 30 around y = 20, the bottom is -10 and the top 50;
    // a z of 10 from -10 lands on 0.
    for (const row r :
         {row{{0.5f, 0.5f, 10}, {10, 20, 0}}, row{{0, 0, 0}, {10 - hw, -10, -10}},
          row{{1, 1, 0}, {10 + hw, 50, -10}}, row{{1, 0.5f, 0}, {10 + hw, 20, -10}}}) {
        const engine::vec3 p = cam.viewport_to_world(r.viewport);
        EXPECT_NEAR(p.x, r.world.x, 1e-4f);
        EXPECT_NEAR(p.y, r.world.y, 1e-4f);
        EXPECT_NEAR(p.z, r.world.z, 1e-4f);
        const engine::vec2 back = cam.world_to_viewport(p.xy());
        EXPECT_NEAR(back.x, r.viewport.x, 1e-5f);
        EXPECT_NEAR(back.y, r.viewport.y, 1e-5f);
    }
    // After a quarter turn the view's right edge lies along +y, so the half width is added to y
    // and x stays at 10.
    obj.set_rotation(90);
    const engine::vec3 right = cam.viewport_to_world({1, 0.5f, 0});
    EXPECT_NEAR(right.x, 10, 1e-3f);
    EXPECT_NEAR(right.y, 20 + hw, 1e-3f);
}

TEST_F(WorldTest, HandlesReadMissingOnceTheirTargetIsGone) {
    engine::handle<engine::component> unset;
    EXPECT_FALSE(unset);
    // Caught by hand, not with EXPECT_THROW, because the message is compared too.
    try {
        unset.require();
        ADD_FAILURE() << "an unset handle was followed";
    } catch (const engine::missing_reference_error& e) {
        EXPECT_STREQ(e.what(), "reference not set");
    }

    auto& obj = w_.create("Game_Manager");
    engine::handle<engine::camera> cam = &obj.add<engine::camera>();
    engine::handle<engine::component> base = cam;
    engine::handle<engine::camera> copy = cam;
    EXPECT_TRUE(base);
    EXPECT_TRUE(copy == cam);
    copy.reset();
    EXPECT_FALSE(copy);
    EXPECT_TRUE(cam);
    obj.destroy();
    // destroy() only marks the object: handles stay good until the frame has run, then all that
    // point to it read as missing together.
    EXPECT_TRUE(cam);
    w_.run_frame();
    EXPECT_FALSE(cam);
    EXPECT_FALSE(base);
    // A handle whose target is gone equals one that was reset.
    EXPECT_TRUE(cam == copy);
    EXPECT_THROW((void)cam->depth, engine::missing_reference_error);
}

TEST(JsonLine, WritesOneObjectALineWithFrameAndEventFirst) {
    EXPECT_EQ(engine::event_json_line(12, "lap", {{"car", "player"}, {"lap", 1}}),
              R"({"frame":12,"event":"lap","car":"player","lap":1})");
    EXPECT_EQ(
        engine::event_json_line(0, "drift", {{"points", 250}, {"multiplier", 2.5}, {"ok", true}}),
        R"({"frame":0,"event":"drift","points":250,"multiplier":2.5,"ok":true})");
    EXPECT_EQ(
        engine::event_json_line(3, "log", {{"text", "say \"hi\"\\\n\t\x01"}, {"v", std::nan("")}}),
        R"({"frame":3,"event":"log","text":"say \"hi\"\\\n\t\u0001","v":null})");
    EXPECT_EQ(engine::event_json_line(1, "x", {{"big", std::numeric_limits<double>::infinity()}}),
              R"({"frame":1,"event":"x","big":null})");
}

} // namespace
