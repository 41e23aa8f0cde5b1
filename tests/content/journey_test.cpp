/*
 * Runs the game's world frame by frame and presses buttons by name, from the splash scene through
 * a won level and the garage's purchases to the next level. press queues a name, frame hands the
 * queue to the world, and save decodes the file on disk, so the checks see what was written and
 * not what is held in memory. The test is one chain: each step needs the cash, unlocks and scene
 * that the steps before it left.
 */
#include "content/game_registry.hpp"
#include "engine/files.hpp"
#include "engine/press_reach.hpp"
#include "engine/world.hpp"
#include "game/flow/loading_level.hpp"
#include "game/level_play/game_manager.hpp"
#include "game/platform/vehicle_surface.hpp"
#include "game/progress/player_data_reader.hpp"
#include "support/scratch_dir.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace content {
namespace {

namespace fs = std::filesystem;

// A new player's first session, from an empty data directory, pressed through as a script
// would; the save file is read after every step that changes the progress.
class Journey : public ::testing::Test {
protected:
    // The two flags are static and keep their value from one test to the next, so they are set
    // before the world exists. The scratch directory means there is no save file yet.
    void SetUp() override {
        dir_ = test_support::scratch_dir();
        velmaro::Game_Manager::isLoadingADShow = false;
        velmaro::Loading_Level::isInterstitial = true;
        world_ = std::make_unique<engine::world>(
            engine::world_config{.data_dir = dir_, .seed = 1, .echo_log = false});
        register_game(*world_);
        world_->load_scene_now(world_->scenes().name_of(0));
    }

    void frame() {
        engine::frame_input in;
        in.autopilot = autopilot_;
        // The swap hands over the queued names and leaves the queue empty, so a press lasts one
        // frame.
        in.named_presses.swap(presses_);
        world_->run_frame(in);
    }
    bool active(const std::string& name) const {
        return engine::reachable_button(*world_, name, true) != nullptr;
    }
    // Waits for the button like the runner's wait-for, then presses it.
    void press(const std::string& name, int within_frames = 600) {
        for (int i = 0; i < within_frames && !active(name); ++i) {
            frame();
        }
        // A failure returns from press alone, without queueing the name; the test itself goes on.
        ASSERT_TRUE(active(name)) << name << " never showed";
        presses_.push_back(name);
        frame();
    }
    bool wait_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames && !done(); ++i) {
            frame();
        }
        // Asked once more, so a condition met by the last allowed frame still counts.
        return done();
    }
    velmaro::player_data save() const {
        return velmaro::decode_player_data(
            engine::read_file(dir_ / "Velmaro.dat", velmaro::max_save_file_bytes));
    }
    const std::string& scene() const { return world_->active_scene_name(); }

    fs::path dir_;
    std::unique_ptr<engine::world> world_;
    std::vector<std::string> presses_;
    bool autopilot_ = false;
};

TEST_F(Journey, FirstLevelPaysForTheSecondCarAndItsDriftUpgrade) {
    ASSERT_EQ(scene(), "Splash");
    ASSERT_TRUE(wait_until([&] { return scene() == "Store"; }, 200));
    EXPECT_EQ(world_->frame_count(), 109u) << "the splash bar's 110th step loads the menu";
    EXPECT_EQ(save().t_C, 0);

    press("play");
    press("Start_");
    press("Load_level");
    ASSERT_TRUE(wait_until([&] { return scene() == "Level0"; }, 300));
    press("Tap_ToContinue");
    autopilot_ = true;
    // Waits up to 10800 frames for the autopilot to finish the level, then goes on from its
    // result.
    press("onNextClick", 60 * 60 * 3);
    autopilot_ = false;
    const int won = save().t_C;
    // More than 1500 is needed because the second car costs that much further on.
    EXPECT_GT(won, 1500) << "Level0's drift total is paid as cash";
    EXPECT_EQ(save().lev[1], 1) << "Level1 unlocked";

    ASSERT_TRUE(wait_until([&] { return scene() == "Store"; }, 600));
    ASSERT_TRUE(wait_until([&] { return active("Next_Vehicle"); }, 120))
        << "after a completed level the Store opens on the garage";
    EXPECT_FALSE(active("play"));

    press("Next_Vehicle");
    EXPECT_EQ(save().C_P, 1) << "the car shown is the current car";
    press("Purchase_Vehicle");
    EXPECT_EQ(save()._p[1], 1);
    EXPECT_EQ(save().t_C, won - 1500);

    press("Upgrade_Drift");
    press("PurchaseDrift(1)");
    if (save().PD[4] == 0) {
        // Short of the upgrade's price: a rewarded video pays the rest.
        EXPECT_EQ(save().t_C, won - 1500);
        press("Close_Drift");
        press("Rewarded_Dialogue");
        press("Watch_Rewarded_Video");
        // The 1000 is added to what the car left: with 2000 won, 500 becomes 1500.
        ASSERT_TRUE(wait_until([&] { return save().t_C == won - 1500 + 1000; }, 900))
            << "the watched video pays 1000";
        press("Upgrade_Drift");
        press("PurchaseDrift(1)");
    }
    EXPECT_EQ(save().PD[4], 1) << "drift level 1 of car 1 owned";
    EXPECT_EQ(save().PCD, 1) << "and applied";
    press("Close_Drift");

    press("Start_");
    press("Next_Level");
    press("Load_level");
    ASSERT_TRUE(wait_until([&] { return scene() == "Level1"; }, 300));
    ASSERT_TRUE(wait_until([&] { return active("Tap_ToContinue"); }, 120));
    auto& gm = velmaro::Game_Manager::instance.require();
    auto* car = gm.current_car->get<velmaro::vehicle_surface>();
    ASSERT_NE(car, nullptr);
    // Steering and assist are read from the car in the level, to see that the garage's choice
    // reached it.
    EXPECT_EQ(car->min_steer_angle(), 35);
    EXPECT_EQ(car->max_steer_angle(), 40);
    EXPECT_FALSE(car->stability_assist());
    EXPECT_EQ(world_->log().count_errors(), 1) << "only the first start's missing save file";
}

} // namespace
} // namespace content
