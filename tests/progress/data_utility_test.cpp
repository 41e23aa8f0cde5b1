#include "engine/world.hpp"
#include "game/progress/data_utility.hpp"
#include "game/progress/player_data_reader.hpp"
#include "progress/save_streams.hpp"
#include "support/blocked_save.hpp"
#include "support/scratch_dir.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace velmaro {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;

class DataUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test_support::scratch_dir(); }

    std::unique_ptr<engine::world> new_world() {
        return std::make_unique<engine::world>(engine::world_config{dir_, true, 0, false});
    }

    fs::path save() const { return dir_ / "Velmaro.dat"; }

    void write_save(const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(save(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir_;
};

TEST_F(DataUtilityTest, FirstStartLogsOnceAndWritesTheFirstStartBytes) {
    {
        auto w = new_world();
        w->create("Data_Utility").add<Data_Utility>();
        EXPECT_EQ(w->log().count("File Velmaro.dat Not Found!", engine::log_level::error), 1);
        EXPECT_EQ(w->log().count_errors(), 1);
        ASSERT_TRUE(fs::exists(save()));
        EXPECT_EQ(fs::file_size(save()), 581u);
        EXPECT_EQ(read_bytes(save()), test::first_start_stream("Velmaro").bytes());
        EXPECT_EQ(Data_Utility::instance->sound, 1);
        EXPECT_EQ(Data_Utility::instance->music, 1);
        EXPECT_EQ(Data_Utility::instance->quality_value, 1);
    }
    const auto first = read_bytes(save());
    auto w = new_world();
    w->create("Data_Utility").add<Data_Utility>();
    EXPECT_EQ(w->log().count_errors(), 0);
    EXPECT_EQ(read_bytes(save()), first);
    EXPECT_EQ(Data_Utility::_Player, (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Data_Utility::_Level, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Data_Utility::_PlayerDrift.size(), 19u);
}

TEST_F(DataUtilityTest, TheStoreSurvivesSceneLoadsAsTheOneInstance) {
    auto w = new_world();
    w->scenes().add("A", [](engine::world&) {});
    w->scenes().add("B",
                    [](engine::world& world) { world.create("Data_Utility").add<Data_Utility>(); });
    auto& first = w->create("Data_Utility").add<Data_Utility>();
    w->load_scene_now("B");
    w->run_frame();
    EXPECT_EQ(Data_Utility::instance.get(), &first);
    EXPECT_EQ(w->find_components<Data_Utility>().size(), 1u) << "the second store destroys itself";
}

TEST_F(DataUtilityTest, FiveCarSaveLoadsIntoSixSlots) {
    const auto fixture = test::shared_save_fixture("five_cars.dat");
    if (!fs::exists(fixture)) {
        GTEST_SKIP() << "no shared fixtures at " << fixture;
    }
    fs::copy_file(fixture, save());
    auto w = new_world();
    Data_Utility::_Player.clear();
    w->create("Data_Utility").add<Data_Utility>();
    EXPECT_EQ(Data_Utility::_Player, (std::vector<int>{1, 0, 0, 0, 0, 0}));
    ASSERT_EQ(Data_Utility::_PlayerDrift.size(), 19u);
    EXPECT_EQ(Data_Utility::_PlayerDrift[0], 1);
    EXPECT_EQ(Data_Utility::_PlayerDrift[18], 0);
    EXPECT_EQ(w->log().count_errors(), 0);
}

TEST_F(DataUtilityTest, ReorderedFixtureLoadsItsValues) {
    const auto fixture = test::shared_save_fixture("reordered.dat");
    if (!fs::exists(fixture)) {
        GTEST_SKIP() << "no shared fixtures at " << fixture;
    }
    fs::copy_file(fixture, save());
    auto w = new_world();
    auto& store = w->create("Data_Utility").add<Data_Utility>();
    EXPECT_EQ(Data_Utility::_Player, (std::vector<int>{1, 1, 0, 0, 0, 1}));
    EXPECT_EQ(Data_Utility::_Level, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(Data_Utility::Current_Player, 3);
    EXPECT_EQ(Data_Utility::PlayerCurrentDrift, 1);
    EXPECT_EQ(Data_Utility::Total_Cash, 777);
    EXPECT_EQ(Data_Utility::_Current_Level, 5);
    EXPECT_EQ(store.sound, 1);
    EXPECT_EQ(store.music, 0);
    EXPECT_EQ(store.quality_value, 2);
}

TEST_F(DataUtilityTest, UnlockNextLevelByExactSceneName) {
    auto w = new_world();
    auto& store = w->create("Data_Utility").add<Data_Utility>();
    struct unlock_case {
        const char* name;
        std::vector<int> levels;
    };
    const std::vector<unlock_case> cases = {
        {"level3", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  {"Store", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Level3", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},  {"Level3", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"Level8", {1, 0, 0, 0, 1, 0, 0, 0, 0, 1}},  {"Level9", {1, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"Level10", {1, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    int cash = 0;
    for (const auto& c : cases) {
        // A change made without saving reaches the file with the unlock's save, in every case.
        Data_Utility::Total_Cash = ++cash;
        store.Unlock_Nextlevel(c.name);
        EXPECT_EQ(Data_Utility::_Level, c.levels) << c.name;
        const player_data saved = decode_player_data(read_bytes(save()));
        EXPECT_EQ(saved.lev, std::vector<std::int32_t>(c.levels.begin(), c.levels.end())) << c.name;
        EXPECT_EQ(saved.t_C, cash) << c.name;
    }
    EXPECT_EQ(
        w->log().count("Unlock_Nextlevel: Level9 would unlock level 10, past the 10 level slots"),
        1);
}

TEST_F(DataUtilityTest, SecondStoreReloadsTheFileAndKeepsTheFirstAsInstance) {
    auto w = new_world();
    auto& first = w->create("Data_Utility").add<Data_Utility>();
    Data_Utility::Total_Cash = 500;
    first.Save_Data();
    Data_Utility::Total_Cash = 9999; // not saved: the second store's start-up reloads the file
    first.music = 0;
    auto& second_obj = w->create("Data_Utility");
    second_obj.add<Data_Utility>();
    w->run_frame();
    EXPECT_EQ(Data_Utility::instance.get(), &first);
    EXPECT_EQ(w->find("Data_Utility"), &first.object());
    EXPECT_EQ(w->find_components<Data_Utility>().size(), 1u);
    EXPECT_EQ(Data_Utility::Total_Cash, 500);
    EXPECT_EQ(first.music, 0) << "the first store's settings are untouched";
}

TEST_F(DataUtilityTest, SaveThenLoadChangesNothing) {
    auto w = new_world();
    auto& store = w->create("Data_Utility").add<Data_Utility>();
    Data_Utility::_Player = {1, 1, 0, 1, 0, 1};
    Data_Utility::_Level = {1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    Data_Utility::_PlayerDrift.assign(19, 0);
    Data_Utility::_PlayerDrift[4] = 1;
    Data_Utility::Current_Player = 3;
    Data_Utility::PlayerCurrentDrift = 2;
    Data_Utility::_Current_Level = 2;
    Data_Utility::Total_Cash = 123456;
    store.sound = 0;
    store.music = 0;
    store.quality_value = 5;
    const auto players = Data_Utility::_Player;
    const auto levels = Data_Utility::_Level;
    const auto drifts = Data_Utility::_PlayerDrift;
    store.Save_Data();
    store.Load_Data();
    EXPECT_EQ(Data_Utility::_Player, players);
    EXPECT_EQ(Data_Utility::_Level, levels);
    EXPECT_EQ(Data_Utility::_PlayerDrift, drifts);
    EXPECT_EQ(Data_Utility::Current_Player, 3);
    EXPECT_EQ(Data_Utility::PlayerCurrentDrift, 2);
    EXPECT_EQ(Data_Utility::_Current_Level, 2);
    EXPECT_EQ(Data_Utility::Total_Cash, 123456);
    EXPECT_EQ(store.sound, 0);
    EXPECT_EQ(store.music, 0);
    EXPECT_EQ(store.quality_value, 5);
}

TEST_F(DataUtilityTest, DamagedFileAtStartUpKeepsValuesAndFile) {
    const auto good = test::first_start_stream("Velmaro").bytes();
    std::vector<std::vector<std::uint8_t>> damaged;
    damaged.emplace_back(good.begin(), good.begin() + 100); // truncated
    damaged.push_back(good);
    damaged.back()[0x6e] = 0x7f; // class name length
    damaged.push_back(good);
    damaged.back()[0x1a0] = 0xff; // array length
    damaged.push_back(std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'});
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        write_save(damaged[i]);
        auto w = new_world();
        Data_Utility::Total_Cash = 42;
        w->create("Data_Utility").add<Data_Utility>();
        EXPECT_EQ(read_bytes(save()), damaged[i]) << "the damaged file is left for the next save";
        EXPECT_EQ(Data_Utility::Total_Cash, 0) << "first-start values stay in memory, case " << i;
        EXPECT_EQ(Data_Utility::_Player, (std::vector<int>{1, 0, 0, 0, 0, 0}));
        ASSERT_EQ(w->log().count_errors(), 1) << "case " << i;
        EXPECT_NE(w->log().captured().back().text.find("Velmaro.dat cannot be loaded"),
                  std::string::npos)
            << w->log().captured().back().text;
    }
}

TEST_F(DataUtilityTest, LongerSavedArrayKeepsWhatFitsWithAWarning) {
    {
        auto w = new_world();
        w->create("Data_Utility").add<Data_Utility>();
    }
    auto w = new_world();
    auto& obj = w->create("Data_Utility");
    obj.set_active(false);
    auto& store = obj.add<Data_Utility>();
    store.Total_Levels = 4;
    obj.set_active(true);
    EXPECT_EQ(Data_Utility::_Level, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(w->log().count("Velmaro.dat: lev holds 10 entries, only the first 4 are kept",
                             engine::log_level::warning),
              1);
}

TEST_F(DataUtilityTest, FailedSaveKeepsTheOldFileAndLogs) {
    auto w = new_world();
    auto& store = w->create("Data_Utility").add<Data_Utility>();
    const auto before = read_bytes(save());
    fs::create_directories(dir_ / "Velmaro.dat.tmp" / "in_the_way");
    Data_Utility::Total_Cash = 1000;
    store.Save_Data();
    EXPECT_EQ(read_bytes(save()), before);
    EXPECT_EQ(w->log().count_errors(), 2) << "not found at start-up, then the failed save";
}

TEST_F(DataUtilityTest, AfterAFailedSaveTheValuesInMemoryOutliveTheReloadUntilASaveSucceeds) {
    auto w = new_world();
    auto& store = w->create("Data_Utility").add<Data_Utility>();
    EXPECT_TRUE(store.progress_saved());
    test_support::block_save(dir_);
    Data_Utility::Total_Cash = 1000;
    Data_Utility::_Player[2] = 1;
    store.Save_Data();
    store.Load_Data();
    EXPECT_FALSE(store.progress_saved());
    EXPECT_EQ(Data_Utility::Total_Cash, 1000) << "the old file is not read back over the change";
    EXPECT_EQ(Data_Utility::_Player[2], 1);
    EXPECT_EQ(unsaved_progress_notice(), "Progress could not be saved!");
    store.Unlock_Nextlevel("Level0");
    EXPECT_EQ(Data_Utility::_Level[1], 1);
    EXPECT_EQ(Data_Utility::Total_Cash, 1000);

    test_support::unblock_save(dir_);
    store.Save_Data();
    EXPECT_TRUE(store.progress_saved());
    EXPECT_EQ(unsaved_progress_notice(), "");
    Data_Utility::Total_Cash = 0;
    store.Load_Data();
    EXPECT_EQ(Data_Utility::Total_Cash, 1000) << "the next save wrote everything kept";
    EXPECT_EQ(Data_Utility::_Player[2], 1);
    EXPECT_EQ(Data_Utility::_Level[1], 1);
}

} // namespace
} // namespace velmaro
