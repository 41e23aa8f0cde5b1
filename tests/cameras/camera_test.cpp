/*
 * Builds small scenes in a real engine world and steps them frame by frame to check which camera
 * is enabled and where a following camera ends up. One fixture gives a car a camera switcher and
 * its list; the other parents a follow camera to a garage and leaves its target unset. Tests run
 * frames before acting, because the start-up state and the main camera's entry appear only as the
 * world advances. The switcher's camera number is static and outlives a scene, so a test cannot
 * count on what an earlier one left in it.
 */
#include "engine/camera.hpp"
#include "engine/world.hpp"
#include "game/cameras/camera_manager.hpp"
#include "game/cameras/smooth_camera_2d.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using velmaro::Camera_Manager;
using velmaro::SmoothCamera2D;

// Entry 0 of the list is the main camera's place and the views follow from entry 1, so two extra
// cameras make a list of three.
struct switcher_scene {
    explicit switcher_scene(int extra_cameras, bool main_in_list = false) {
        engine::game_object& main = w.create("Main Camera");
        main.set_tag("MainCamera");
        main_camera = &main.add<engine::camera>();
        engine::game_object& car = w.create("car");
        switcher = &car.add<Camera_Manager>();
        // A null entry still takes up index 0. Without it the views would move down by one and the
        // expected indices below would no longer match.
        switcher->player_Cameras.emplace_back(main_in_list ? main_camera : nullptr);
        for (int i = 0; i < extra_cameras; ++i) {
            engine::game_object& view = w.create("view " + std::to_string(i + 1), &car);
            switcher->player_Cameras.emplace_back(&view.add<engine::camera>());
        }
    }

    // Indices of the enabled cameras of the list.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < switcher->player_Cameras.size(); ++i) {
            const auto& cam = switcher->player_Cameras[i];
            // The null test comes first because entry 0 may still be empty; an empty entry counts
            // as not shown.
            if (cam && cam->enabled()) {
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            w.run_frame();
        }
    }

    // The objects and components that the pointers below refer to live in this world, so those
    // pointers are usable only as long as the fixture is.
    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    engine::camera* main_camera = nullptr;
    Camera_Manager* switcher = nullptr;
};

TEST(CameraManager, CyclesThroughThreeCamerasStartingAtTheFirstAfterTheMain) {
    // A stale value left in the static number; the first frame has to set it back to 1.
    Camera_Manager::camera_NO = 7;
    switcher_scene s(2);
    s.frames(1);
    EXPECT_EQ(Camera_Manager::camera_NO, 1);
    s.frames(20); // 0.3 s: the main camera has joined the list
    // Fatal on purpose: with entry 0 still empty, the third switch would show nothing and the
    // sequence below would mean little.
    ASSERT_EQ(s.switcher->player_Cameras[0].get(), s.main_camera);
    std::vector<std::vector<int>> seen;
    for (int i = 0; i < 4; ++i) {
        s.switcher->switch_camera();
        seen.push_back(s.shown());
    }
    // From number 1 over three entries, the switches show 1, then 2, wrap to 0 and come round to 1
    // again.
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1}, {2}, {0}, {1}}));
}

TEST(CameraManager, WithASingleCameraEverySwitchShowsTheMainCamera) {
    switcher_scene s(0);
    // The same 21 frames as 1 + 20 above, enough for the main camera to fill entry 0, the only
    // entry here.
    s.frames(21);
    for (int i = 0; i < 3; ++i) {
        s.switcher->switch_camera();
        EXPECT_EQ(s.shown(), std::vector<int>{0});
        EXPECT_TRUE(s.main_camera->enabled());
    }
}

TEST(CameraManager, ASwitchBeforeTheMainCameraIsFoundSkipsTheEmptyEntry) {
    switcher_scene s(2);
    // One frame starts the switcher but is too short for the main camera to be found, so entry 0
    // is still null.
    s.frames(1);
    s.switcher->switch_camera();
    EXPECT_EQ(s.shown(), std::vector<int>{1});
    s.switcher->switch_camera();
    s.switcher->switch_camera();
    // The third switch reaches the null entry 0: the view shown before goes off and nothing in the
    // list comes on.
    EXPECT_EQ(s.shown(), std::vector<int>{});
    // The main camera is not in the list yet, so the switch left it as it was.
    EXPECT_TRUE(s.main_camera->enabled());
}

TEST(CameraManager, CameraZeroBringsBackTheMainCameraAndTheNextSwitchShowsTheFirst) {
    switcher_scene s(2);
    s.frames(21);
    s.switcher->switch_camera();
    s.switcher->switch_camera();
    // The number picks the entry that the next switch shows. Set to 0 it brings up entry 0, and
    // the switch after that goes on to entry 1.
    Camera_Manager::camera_NO = 0;
    s.switcher->switch_camera();
    EXPECT_EQ(s.shown(), std::vector<int>{0});
    s.switcher->switch_camera();
    EXPECT_EQ(s.shown(), std::vector<int>{1});
}

TEST(CameraManager, KeepsItsSceneEntryWhenNoObjectIsTaggedMainCamera) {
    switcher_scene s(1, true);
    // The tag goes before the first frame, so a search by tag finds nothing; 30 frames then
    // outlast the delay after which entry 0 would be filled.
    s.main_camera->object().set_tag("Untagged");
    s.frames(30);
    EXPECT_EQ(s.switcher->player_Cameras[0].get(), s.main_camera);
}

struct follow_scene {
    follow_scene() {
        engine::game_object& garage = w.create("garage");
        garage.set_position({100, 0, 0});
        engine::game_object& cam_obj = w.create("follow camera", &garage);
        // A local offset under the garage at x 100 puts the camera at (100, 0, -10) in the world,
        // the position the first test expects.
        cam_obj.set_local_position({0, 0, -10});
        cam = &cam_obj.add<engine::camera>();
        follow = &cam_obj.add<SmoothCamera2D>();
        follow->x = 0.5f;
        follow->y = 0.5f;
        target = &w.create("car");
        target->set_position({100, 0, 0});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            w.run_frame();
        }
    }
    engine::vec3 position() const { return cam->object().position(); }

    engine::world w{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    engine::camera* cam = nullptr;
    SmoothCamera2D* follow = nullptr;
    engine::game_object* target = nullptr;
};

TEST(SmoothCamera2D, StaysStillWithoutATargetAndMovesOnItsOwn) {
    follow_scene s;
    s.frames(1);
    // The first frame detaches the camera while keeping its world position, which is why moving
    // the garage afterwards does not drag it along.
    EXPECT_EQ(s.cam->object().parent(), nullptr);
    EXPECT_EQ(s.position(), (engine::vec3{100, 0, -10}));
    s.w.find("garage")->set_position({0, 0, 0});
    s.frames(30);
    EXPECT_EQ(s.position(), (engine::vec3{100, 0, -10}));
}

TEST(SmoothCamera2D, GlidesOntoANewTargetInAboutItsSmoothingTime) {
    follow_scene s;
    s.follow->target = s.target;
    s.frames(1);
    s.target->set_position({120, 10, 0});
    s.frames(3); // 0.05 s: well on its way, not there
    const engine::vec2 early = s.position().xy();
    // The jump is 20 units in x, so these bounds ask for more than a tenth of the way and less
    // than nine tenths after three frames.
    EXPECT_GT(early.x, 102.0f);
    EXPECT_LT(early.x, 118.0f);
    s.frames(27); // 0.5 s in all: arrived
    EXPECT_NEAR(s.position().x, 120.0f, 0.5f);
    EXPECT_NEAR(s.position().y, 10.0f, 0.5f);
}

} // namespace
