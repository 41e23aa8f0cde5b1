#pragma once

#include "ads/fake_ad_networks.hpp"
#include "engine/world.hpp"
#include "game/ads/ads_facade_object.hpp"
#include "game/ads/ads_integration.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace ads_test {

// A world holding the run's facade over scripted networks, started (first frame run) and
// with the start-up calls cleared.
class ads_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::scratch_dir();
        world_ = std::make_unique<engine::world>(
            engine::world_config{.data_dir = dir_, .echo_log = false});
        velmaro::reward_target::current.reset();
        facade_ = &velmaro::create_ads_facade(*world_, networks());
        world_->run_frame();
        calls.clear();
    }

    void TearDown() override { velmaro::reward_target::current.reset(); }

    velmaro::ad_networks networks() { return {&admob, &chartboost, &vantra}; }

    engine::world& world() { return *world_; }
    engine::log& log() { return world_->log(); }

    counting_reward_target& register_garage() {
        auto& garage = world_->create("Garage").add<counting_reward_target>();
        velmaro::reward_target::current = &garage;
        return garage;
    }

    // A new facade object in the same world, as a scene that carried its own would make.
    void replace_facade() {
        facade_->object().destroy();
        world_->run_frame();
        facade_ = &velmaro::create_ads_facade(*world_, networks());
        world_->run_frame();
        calls.clear();
    }

    call_list calls;
    fake_admob admob{calls};
    fake_chartboost chartboost{calls};
    fake_vantra vantra{calls};
    std::filesystem::path dir_;
    std::unique_ptr<engine::world> world_;
    velmaro::AdsIntegration* facade_ = nullptr;
};

inline bool contains(const call_list& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

} // namespace ads_test
