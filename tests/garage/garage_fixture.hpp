/*
 * Builds a garage in a private world for the tests derived from it. SetUp creates the progress
 * store first and then the garage objects, whose references are assigned by hand on the
 * Store_Manager. Nothing has run at that point: a test calls open_garage to pass the delayed
 * set-up, then calls store_ directly or advances time with frames. Results are read from the wired
 * objects, from the static progress values, or from the save file through saved(). The world
 * creates the objects and the fixture keeps plain pointers to them.
 */
#pragma once

#include "engine/camera.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "game/cameras/smooth_camera_2d.hpp"
#include "game/garage/store_manager.hpp"
#include "game/progress/data_utility.hpp"
#include "game/progress/player_data_reader.hpp"
#include "support/scratch_dir.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace garage_test {

inline constexpr int car_count = 6;
// Frames after which the garage has run its delayed set-up (0.3 s at 60 frames a second).
inline constexpr int setup_frames = 20;

// A garage screen as the "Store" scene holds it: six cars, the follow camera, the menu and
// level panels, the drift panel and the rewarded-cash dialogue, over a fresh progress store.
class garage_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Added before the garage, so the store's component already exists when the garage is
        // built and when the first frame runs.
        progress_ = &w_.create("Data Utility").add<velmaro::Data_Utility>();
        build_garage();
    }

    // Kept apart from SetUp so that the garage objects are built by a step of their own, after the
    // progress store is in place.
    void build_garage() {
        engine::game_object& garage_camera = w_.create("Garage Camera");
        garage_cam_ = &garage_camera.add<engine::camera>();
        follow_ = &garage_camera.add<velmaro::SmoothCamera2D>();
        engine::game_object& menu_camera = w_.create("Menu Camera");
        menu_cam_ = &menu_camera.add<engine::camera>();
        // The garage camera starts as the enabled one of the two.
        menu_cam_->set_enabled(false);

        menu_panel_ = &hidden("Menu Panel");
        level_panel_ = &hidden("Level Panel");

        panel_ = &w_.create("Garage Panel");
        store_ = &panel_->add<velmaro::Store_Manager>();
        velmaro::Store_Manager& s = *store_;
        for (int car = 0; car < car_count; ++car) {
            engine::game_object& c = hidden("Car" + std::to_string(car));
            // Cars stand 20 units apart along x: car 0 at 0, car 1 at 20, car 5 at 100. The
            // differing positions let a test tell which car the follow camera is heading for.
            c.set_position({20.0f * static_cast<float>(car), 0, 0});
            s.PlayerObj.emplace_back(&c);
        }
        s.main_camera = &garage_camera;
        s.Menu_Panel = menu_panel_;
        s.level_panel = level_panel_;
        s.Start_Btn = &child("Start", *panel_);
        s.Buy_Btn = &child("Buy", *panel_);
        drift_panel_ = &child("Drift Upgrade", *panel_);
        // The panel starts hidden, as does the dialogue below, so a test that finds either one
        // shown knows an operation opened it.
        drift_panel_->set_active(false);
        s.drift_UpgradeObj = drift_panel_;
        s.purchased_text = &label("Drift Message", *drift_panel_);
        dialogue_ = &child("Rewarded Dialogue", *panel_);
        dialogue_->set_active(false);
        s.rewarded_Dialogue_Obj = dialogue_;
        s.Cash_text = &label("Cash", *panel_);
        s.DriftCash_text1 = &label("Drift Price 1", *drift_panel_);
        s.DriftCash_text2 = &label("Drift Price 2", *drift_panel_);
        s.Update_Drift_Btn = &child("Update Drift", *panel_);
        s.Next_Btn = &child("Next", *panel_);
        s.Previous_Btn = &child("Previous", *panel_);
        // Twelve prices for six cars, which is two a car. The tests buy level 1 for car 1 at 300,
        // the third entry.
        s.drift_Prices = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200};
        s.Vehicle_Price_Text = &label("Vehicle Price", *panel_);
        s.loading_text_Video = &label("Video Line", *dialogue_);
        // One price per car, in the order of PlayerObj; keep the length equal to car_count. Car 0
        // costs nothing and car 1 costs 1000.
        s.Vehicle_Prices = {0, 1000, 2000, 3000, 4000, 5000};
        s.Not_Enough_Cash = &label("Purchase Message", *panel_);
        notice_ = &child("Not Enough Cash Notice", *dialogue_);
        s.Not_Enough_CashOnDialogue = notice_;
        s.Drift_Slider = &child("Drift Bar", *panel_).add<engine::slider>();
        s.Speed_Slider = &child("Speed Bar", *panel_).add<engine::slider>();
        s.Brake_Slider = &child("Brake Bar", *panel_).add<engine::slider>();
        s.mainCamera = garage_cam_;
        s.menuCamera = menu_cam_;
    }

    // Runs the first frames: the garage starts and sets itself up after 0.3 s.
    void open_garage() { frames(setup_frames); }

    // Advances the world by n frames with default input. Tests count delays in these frames, so a
    // call such as frames(19) stops just short of a 20-frame delay.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            w_.run_frame();
        }
    }

    // Puts the back key in the input of a single frame; later calls to frames() pass no keys.
    void press_back() {
        engine::frame_input in;
        in.keys_down.push_back(engine::key::back);
        w_.run_frame(in);
    }

    // An empty handle counts as not shown, so a reference that was never assigned fails an
    // expectation instead of being dereferenced.
    bool shown(const engine::handle<engine::game_object>& go) const {
        return go && go->active_self();
    }

    std::filesystem::path save_path() const { return progress_->save_path(); }

    // Reads and decodes the file again on every call, so it reflects what has reached the disk and
    // not the static values in memory. A file that cannot be opened yields an empty byte vector,
    // which is passed to the decoder as it is.
    velmaro::player_data saved() const {
        std::ifstream in(save_path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        return velmaro::decode_player_data(bytes);
    }

    // Creates an object without a parent and switches it off.
    engine::game_object& hidden(const std::string& name) {
        engine::game_object& go = w_.create(name);
        go.set_active(false);
        return go;
    }

    engine::game_object& child(const std::string& name, engine::game_object& parent) {
        return w_.create(name, &parent);
    }

    engine::text& label(const std::string& name, engine::game_object& parent) {
        return child(name, parent).add<engine::text>();
    }

    // Declared ahead of the pointers below, which refer to objects created in it and are valid
    // only as long as those objects exist.
    engine::world w_{{.data_dir = test_support::scratch_dir(), .echo_log = false}};
    velmaro::Data_Utility* progress_ = nullptr;
    velmaro::Store_Manager* store_ = nullptr;
    velmaro::SmoothCamera2D* follow_ = nullptr;
    engine::camera* garage_cam_ = nullptr;
    engine::camera* menu_cam_ = nullptr;
    engine::game_object* panel_ = nullptr;
    engine::game_object* menu_panel_ = nullptr;
    engine::game_object* level_panel_ = nullptr;
    engine::game_object* drift_panel_ = nullptr;
    engine::game_object* dialogue_ = nullptr;
    engine::game_object* notice_ = nullptr;
};

} // namespace garage_test
