#pragma once

#include "content/game_registry.hpp"
#include "engine/press_reach.hpp"
#include "engine/world.hpp"
#include "game/flow/loading_level.hpp"
#include "game/level_play/game_manager.hpp"
#include "support/scratch_dir.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The whole game in a headless world from the splash on, pressed through as the runner's
// scripts would: presses and keys go into the next frame.
namespace content::test {

class front_run {
public:
    explicit front_run(const std::string& name) : dir_(test_support::scratch_dir() / name) {
        // What a fresh process would hold.
        velmaro::Game_Manager::isLoadingADShow = false;
        velmaro::Loading_Level::isInterstitial = true;
        open();
    }
    ~front_run() { velmaro::Game_Manager::isLoadingADShow = false; }

    // A new run of the game on the same data directory.
    void restart() {
        world_.reset();
        velmaro::Loading_Level::isInterstitial = true;
        open();
    }

    engine::world& world() { return *world_; }

    void frame() {
        engine::frame_input in;
        in.keys_down.swap(keys_);
        in.named_presses.swap(presses_);
        world_->run_frame(in);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    // Presses in the next frame and runs it.
    void press(const std::string& button) {
        presses_.push_back(button);
        frame();
    }
    // A pointer press at a point of the layout in the next frame.
    void tap(engine::vec2 point) {
        engine::frame_input in;
        in.pointer_presses.push_back(point);
        world_->run_frame(in);
    }
    void back_key() { key(engine::key::back); }
    void key(engine::key k) {
        keys_.push_back(k);
        frame();
    }
    // Frames until done() holds; the number of frames run, or -1 when max_frames ran out.
    int run_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) {
                return i;
            }
            frame();
        }
        return done() ? max_frames : -1;
    }
    // A press reaches it, as the runner's press checks: shown and under no cover.
    bool button_active(const std::string& name) const {
        return engine::reachable_button(*world_, name) != nullptr;
    }
    bool in_scene(const std::string& name) const { return world_->active_scene_name() == name; }

private:
    void open() {
        world_ = std::make_unique<engine::world>(
            engine::world_config{.data_dir = dir_, .seed = 1, .echo_log = false});
        register_game(*world_);
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::world> world_;
    std::vector<engine::key> keys_;
    std::vector<std::string> presses_;
};

} // namespace content::test
