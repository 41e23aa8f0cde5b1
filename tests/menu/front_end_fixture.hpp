#pragma once

#include "ads/fake_ad_networks.hpp"
#include "engine/audio.hpp"
#include "engine/camera.hpp"
#include "engine/world.hpp"
#include "game/ads/ads_facade_object.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/progress/data_utility.hpp"
#include "game/sound/play_sound.hpp"
#include "support/scratch_dir.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace front_end_test {

inline constexpr const char* click_clip = "click";

// The placements behind a list of ad network calls, with no ad ready anywhere: the banner and
// native calls name theirs, the interstitial waterfalls are told apart by the networks asked.
inline std::vector<std::string> placements(const ads_test::call_list& calls) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::string& c = calls[i];
        const auto next_is = [&](std::size_t k, const std::string& prefix) {
            return i + k < calls.size() && calls[i + k].starts_with(prefix);
        };
        if (c.starts_with("admob.remove_native_banner")) {
            found.push_back("RemoveAdmobNative");
        } else if (c.starts_with("admob.show_native_banner")) {
            found.push_back("ShowAdmobNative");
        } else if (c.starts_with("admob.show_banner") && c.find(",top_left,") != c.npos) {
            found.push_back("ShowAdmobBannerTopLeft");
        } else if (c == "admob.interstitial_ready" && next_is(1, "chartboost.has_interstitial")) {
            const bool vantra_last = next_is(2, "vantra.is_ready");
            found.push_back(vantra_last ? "AdmobCBVantra" : "ShowInterCBADMOB");
            i += vantra_last ? 2 : 1;
        } else {
            found.push_back(c);
        }
    }
    return found;
}

// A headless world holding what every front-end screen leans on: the ad facade over scripted
// networks, a progress store and a sound player with a click. Frames are stepped by the test.
class front_end_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::scratch_dir();
        velmaro::Game_Manager::isLoadingADShow = false;
        open_world();
    }

    void TearDown() override {
        world_.reset();
        velmaro::Game_Manager::isLoadingADShow = false;
    }

    // A new run on the same data directory (a restart of the game).
    void open_world() {
        world_.reset();
        world_ = std::make_unique<engine::world>(
            engine::world_config{.data_dir = dir_, .echo_log = false});
        world_->audio().set_recording(true);
        velmaro::create_ads_facade(*world_, {&admob, &chartboost, &vantra});

        progress_ = &world_->create("Progress").add<velmaro::Data_Utility>();
        velmaro::Data_Utility::instance = progress_;

        engine::game_object& listener = world_->create("SoundCamera");
        auto& player = world_->create("Sound").add<velmaro::PlaySound>();
        player.main_camera = &listener;
        player.buttonClickSound =
            std::make_shared<const engine::audio_clip>(engine::audio_clip{click_clip, 0.1f});
        world_->run_frame();
        calls.clear();
        world_->audio().one_shots().clear();
        // A fresh install reports its missing save file.
        world_->log().clear_capture();
    }

    engine::world& w() { return *world_; }
    velmaro::Data_Utility& progress() { return *progress_; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world_->run_frame();
        }
    }
    void back_key() {
        engine::frame_input in;
        in.keys_down = {engine::key::back};
        world_->run_frame(in);
    }

    // Clicks played since the last call.
    int take_clicks() {
        auto& shots = world_->audio().one_shots();
        const auto n = std::count_if(shots.begin(), shots.end(),
                                     [](const auto& s) { return s.clip == click_clip; });
        shots.clear();
        return static_cast<int>(n);
    }

    // Ad placements made since the last call.
    std::vector<std::string> take_placements() {
        auto found = placements(calls);
        calls.clear();
        return found;
    }

    ads_test::call_list calls;
    ads_test::fake_admob admob{calls};
    ads_test::fake_chartboost chartboost{calls};
    ads_test::fake_vantra vantra{calls};
    std::filesystem::path dir_;
    std::unique_ptr<engine::world> world_;
    velmaro::Data_Utility* progress_ = nullptr;
};

} // namespace front_end_test
