#pragma once

#include "content/game_registry.hpp"
#include "engine/press_reach.hpp"
#include "engine/world.hpp"
#include "game/level_play/game_manager.hpp"
#include "support/scratch_dir.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A whole game in a headless world, driven frame by frame as the runner would.
namespace content::test {

class level_run {
public:
    explicit level_run(const std::string& name) {
        dir_ = test_support::scratch_dir() / name;
        world_ = std::make_unique<engine::world>(
            engine::world_config{.data_dir = dir_, .seed = 1, .echo_log = false});
        register_game(*world_);
    }

    engine::world& world() { return *world_; }
    const std::filesystem::path& data_dir() const { return dir_; }
    velmaro::Game_Manager& level() { return velmaro::Game_Manager::instance.require(); }

    void frame() {
        engine::frame_input in;
        in.autopilot = autopilot;
        in.keyboard_driver = keyboard_driver;
        in.reactive_seconds = reactive_seconds;
        in.axes = axes;
        in.keys_down.swap(keys_);
        in.named_presses.swap(presses_);
        world_->run_frame(in);
    }
    // Runs frames until done() holds; false when it did not within max_frames.
    bool run_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) {
                return true;
            }
            frame();
        }
        return done();
    }
    void press(const std::string& button) { presses_.push_back(button); }
    void back_key() { keys_.push_back(engine::key::back); }
    bool button_active(const std::string& name) const {
        for (auto* b : world_->find_components<engine::button>()) {
            if (b->answers_to(name)) {
                return true;
            }
        }
        return false;
    }
    // Loads the level and taps to continue as soon as the objective panel offers it.
    void start_level(const std::string& scene) {
        world_->load_scene_now(scene);
        ASSERT_TRUE(run_until([&] { return button_active("Tap_ToContinue"); }, 120));
        press("Tap_ToContinue");
        frame();
    }
    // A press reaches it, as the runner's press checks: shown and under no cover.
    bool reachable(const std::string& name) const {
        return engine::reachable_button(*world_, name) != nullptr;
    }
    // A full-screen ad (the pause's and the results' interstitial, a video) is up.
    bool under_ad() const { return engine::covering_screen(*world_) != nullptr; }
    // Runs frames, as a player waits, until the button can be pressed.
    void wait_for(const std::string& name, int max_frames = 600) {
        ASSERT_TRUE(run_until([&] { return reachable(name); }, max_frames)) << name;
    }
    bool ended() {
        const auto s = level().current_Status;
        return s == velmaro::GameStatus::Halt || s == velmaro::GameStatus::Game_Complete ||
               s == velmaro::GameStatus::Game_Failed;
    }

    bool autopilot = true;
    // The driver with a keyboard's limits instead (with autopilot off).
    bool keyboard_driver = false;
    // Above 0 (with the others off), the reactive driver with this reaction time.
    float reactive_seconds = 0;
    // The player's pedals and steering when the autopilot is off.
    engine::driving_axes axes;

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::world> world_;
    std::vector<engine::key> keys_;
    std::vector<std::string> presses_;
};

} // namespace content::test
