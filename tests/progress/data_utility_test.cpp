#include "engine/file_lock.hpp"
#include "engine/world.hpp"
#include "game/progress/data_utility.hpp"
#include "game/progress/nrbf_writer.hpp"
#include "game/progress/player_data_reader.hpp"
#include "progress/save_streams.hpp"
#include "support/blocked_save.hpp"
#include "support/scratch_dir.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmaro {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;

class DataUtilityTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test_support::scratch_dir(); }

    // Worlds made in one test share dir_, so a later world finds what an earlier one saved. The
    // log is not echoed, but it is still captured for the count checks.
    std::unique_ptr<engine::world> new_world() {
        return std::make_unique<engine::world>(
            engine::world_config{.data_dir = dir_, .echo_log = false});
    }

    fs::path save() const { return dir_ / "Velmaro.dat"; }

    // Opening the stream truncates, so a shorter case leaves no tail of a longer one behind.
    // Binary mode keeps the bytes exactly as given.
    void write_save(const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(save(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir_;
};

TEST_F(DataUtilityTest, FirstStartLogsOnceAndWritesTheFirstStartBytes) {
    {
        // The inner block ends this world before the second one starts, so the two behave as
        // separate runs rather than as two stores side by side.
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
    // Taken between the two runs: the second start must load this file without logging an error
    // and leave the bytes identical.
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
    // The address of this store is the reference for the test. It has to exist before scene B
    // loads, because B's builder adds a second Data_Utility that must lose against it.
    auto& first = w->create("Data_Utility").add<Data_Utility>();
    w->load_scene_now("B");
    // One frame runs before the components are counted, so the check is about what remains after
    // the frame, not about the moment of the load.
    w->run_frame();
    EXPECT_EQ(Data_Utility::instance.get(), &first);
    EXPECT_EQ(w->find_components<Data_Utility>().size(), 1u) << "the second store destroys itself";
}

// A save with fewer cars than slots must be padded: the expected _Player has six entries, the
// missing one filled with 0.
TEST_F(DataUtilityTest, FiveCarSaveLoadsIntoSixSlots) {
    const auto fixture = test::save_fixture("five_cars.dat");
    // FAIL leaves the test here, so a missing fixture is reported by its path instead of as an
    // exception from copy_file.
    if (!fs::exists(fixture)) {
        FAIL() << "missing fixture " << fixture;
    }
    fs::copy_file(fixture, save());
    auto w = new_world();
    // _Player is static and may still hold six entries from an earlier test. Clearing it means the
    // expected vector can only come from this start-up.
    Data_Utility::_Player.clear();
    w->create("Data_Utility").add<Data_Utility>();
    EXPECT_EQ(Data_Utility::_Player, (std::vector<int>{1, 0, 0, 0, 0, 0}));
    ASSERT_EQ(Data_Utility::_PlayerDrift.size(), 19u);
    EXPECT_EQ(Data_Utility::_PlayerDrift[0], 1);
    EXPECT_EQ(Data_Utility::_PlayerDrift[18], 0);
    EXPECT_EQ(w->log().count_errors(), 0);
}

// The expected values differ from those of a first start, for example 777 cash and a last level
// slot of 2, so falling back to first values would show up.
TEST_F(DataUtilityTest, ReorderedFixtureLoadsItsValues) {
    const auto fixture = test::save_fixture("reordered.dat");
    if (!fs::exists(fixture)) {
        FAIL() << "missing fixture " << fixture;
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

// LevelN opens slot N + 1: Level3 sets index 4 and Level8 sets index 9, the last of the ten.
// Level9 would need index 10, so it changes nothing and logs. The name must match exactly, so
// level3 and Store open nothing, and Level10 leaves the slots alone too.
TEST_F(DataUtilityTest, UnlockNextLevelByExactSceneName) {
    auto w = new_world();
    auto& store = w->create("Data_Utility").add<Data_Utility>();
    struct unlock_case {
        const char* name;
        std::vector<int> levels;
    };
    // The rows run in order on one store, so each expected vector includes the slots opened by the
    // rows before it. Level3 comes twice to show that repeating an unlock changes nothing.
    const std::vector<unlock_case> cases = {
        {"level3", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  {"Store", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Level3", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},  {"Level3", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"Level8", {1, 0, 0, 0, 1, 0, 0, 0, 0, 1}},  {"Level9", {1, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"Level10", {1, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    // Cash goes from 1 to 7 over the rows. Since each row expects its own number in the file, a
    // row that skipped the save would leave the previous number there and fail.
    int cash = 0;
    for (const auto& c : cases) {
        // A change made without saving reaches the file with the unlock's save, in every case.
        Data_Utility::Total_Cash = ++cash;
        store.Unlock_Nextlevel(c.name);
        EXPECT_EQ(Data_Utility::_Level, c.levels) << c.name;
        // Read back from disk rather than from the statics, which would match even if nothing had
        // been written.
        const player_data saved = decode_player_data(read_bytes(save()));
        EXPECT_EQ(saved.lev, std::vector<std::int32_t>(c.levels.begin(), c.levels.end())) << c.name;
        EXPECT_EQ(saved.t_C, cash) << c.name;
    }
    // Exactly one such message is expected, from the Level9 row.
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
    // This is set on the first store only and not saved. It tells the two kinds of state apart:
    // the reload replaces the static cash, while the settings of the first object stay.
    first.music = 0;
    auto& second_obj = w->create("Data_Utility");
    second_obj.add<Data_Utility>();
    w->run_frame();
    EXPECT_EQ(Data_Utility::instance.get(), &first);
    // Looking up by name must give the first object although the second one was created under the
    // same name.
    EXPECT_EQ(w->find("Data_Utility"), &first.object());
    EXPECT_EQ(w->find_components<Data_Utility>().size(), 1u);
    EXPECT_EQ(Data_Utility::Total_Cash, 500);
    EXPECT_EQ(first.music, 0) << "the first store's settings are untouched";
}

TEST_F(DataUtilityTest, SaveThenLoadChangesNothing) {
    auto w = new_world();
    auto& store = w->create("Data_Utility").add<Data_Utility>();
    // The values here differ from a first start, so saving defaults in place of the current state
    // would be noticed after the load.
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
    // Load_Data writes into the same statics, so the expected vectors have to be copied out before
    // it runs.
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

// Four kinds of damage are tried: a cut stream, two corrupted length fields and plain text. In
// each case start-up must log one error, fall back to first values in memory and leave the file as
// it was.
TEST_F(DataUtilityTest, DamagedFileAtStartUpKeepsValuesAndFile) {
    const auto good = test::first_start_stream("Velmaro").bytes();
    std::vector<std::vector<std::uint8_t>> damaged;
    damaged.emplace_back(good.begin(), good.begin() + 100); // truncated
    damaged.push_back(good);
    // The two patched offsets depend on the layout that first_start_stream builds. If that layout
    // changes, they have to be located again, or the cases would damage some other field.
    damaged.back()[0x6e] = 0x7f; // class name length
    damaged.push_back(good);
    damaged.back()[0x1a0] = 0xff; // array length
    damaged.push_back(std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'});
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        write_save(damaged[i]);
        auto w = new_world();
        // A marker for the static: it must be replaced by 0, which shows that first values were
        // really set and that no leftover survived the failed load.
        Data_Utility::Total_Cash = 42;
        w->create("Data_Utility").add<Data_Utility>();
        EXPECT_EQ(read_bytes(save()), damaged[i]) << "the damaged file is left for the next save";
        EXPECT_EQ(Data_Utility::Total_Cash, 0) << "first-start values stay in memory, case " << i;
        EXPECT_EQ(Data_Utility::_Player, (std::vector<int>{1, 0, 0, 0, 0, 0}));
        // This has to be an ASSERT, because the next check calls back() on the captured log, which
        // is undefined for an empty list.
        ASSERT_EQ(w->log().count_errors(), 1) << "case " << i;
        EXPECT_NE(w->log().captured().back().text.find("Velmaro.dat cannot be loaded"),
                  std::string::npos)
            << w->log().captured().back().text;
    }
}

TEST_F(DataUtilityTest, LongerSavedArrayKeepsWhatFitsWithAWarning) {
    {
        // This run leaves a save with ten level entries for the second world to read.
        auto w = new_world();
        w->create("Data_Utility").add<Data_Utility>();
    }
    auto w = new_world();
    auto& obj = w->create("Data_Utility");
    // Start-up must not run before Total_Levels is 4. Adding the component to an inactive object
    // holds it back, and set_active(true) then lets it run with the smaller limit, so ten saved
    // entries are cut to four.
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
    // The file has to go first, since a directory cannot be created where a regular file stands.
    // The child directory keeps the obstacle non-empty, so a plain remove or rename cannot replace
    // it.
    fs::remove(save());
    fs::create_directories(save() / "in_the_way");
    Data_Utility::Total_Cash = 1000;
    store.Save_Data();
    EXPECT_TRUE(fs::is_directory(save() / "in_the_way"));
    EXPECT_EQ(w->log().count_errors(), 2) << "not found at start-up, then the failed save";
    // Compare the unreadable file case, where saving() turns false. Here a later attempt may still
    // succeed.
    EXPECT_TRUE(store.saving()) << "a failed save is no reason to stop trying";
}

// A file that did not load stays until the first save, which keeps it beside the new one;
// the next such file goes to the next free name.
TEST_F(DataUtilityTest, AFileThatDidNotLoadIsKeptAsBadBeforeTheFirstSave) {
    const auto good = test::first_start_stream("Velmaro").bytes();
    // The first two cases hold a good stream with extra bytes around it: one 0 at the end, or
    // three bytes in front. Neither may be accepted as a valid save. The third is one byte longer
    // than max_save_file_bytes.
    std::vector<std::uint8_t> trailing_byte = good;
    trailing_byte.push_back(0);
    std::vector<std::uint8_t> byte_order_mark{0xef, 0xbb, 0xbf};
    byte_order_mark.insert(byte_order_mark.end(), good.begin(), good.end());
    const std::vector<std::uint8_t> too_large(max_save_file_bytes + 1, 0);
    const std::vector<std::vector<std::uint8_t>> cases = {trailing_byte, byte_order_mark,
                                                          too_large};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        write_save(cases[i]);
        auto w = new_world();
        auto& store = w->create("Data_Utility").add<Data_Utility>();
        // Start-up alone must neither move nor rewrite the file, and the notice stays empty until
        // a save has actually set it aside.
        EXPECT_EQ(read_bytes(save()), cases[i]) << "case " << i;
        EXPECT_EQ(store.notice(), "") << "case " << i;
        Data_Utility::Total_Cash = 300;
        store.Save_Data();
        // The rounds share one directory, so kept files pile up: round 0 gives Velmaro.dat.bad,
        // round 1 finds that taken and gives .bad.1, and round 2 gives .bad.2.
        const fs::path kept =
            i == 0 ? dir_ / "Velmaro.dat.bad" : dir_ / ("Velmaro.dat.bad." + std::to_string(i));
        EXPECT_EQ(read_bytes(kept), cases[i]) << "case " << i;
        EXPECT_EQ(decode_player_data(read_bytes(save())).t_C, 300) << "case " << i;
        EXPECT_EQ(store.notice(),
                  "Velmaro.dat could not be loaded; it is kept as " + kept.filename().string());
        EXPECT_EQ(unsaved_progress_notice(), store.notice());
        // By now Velmaro.dat is a good file, so a second save must not set it aside as well. In
        // round 0 that would have produced .bad.1.
        store.Save_Data();
        EXPECT_FALSE(fs::exists(dir_ / ("Velmaro.dat.bad." + std::to_string(i + 1))))
            << "one copy per file that did not load, case " << i;
    }
}

// A file the game could not read may be whole: it is never saved over, and the player is told.
TEST_F(DataUtilityTest, AFileThatCannotBeReadIsNeverSavedOver) {
    struct unreadable_case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    std::vector<unreadable_case> cases = {
        {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
    };
    // Root can read a file whatever its permission bits say, so this case would load normally and
    // is left out for that user.
    if (::geteuid() != 0) {
        cases.push_back({"a file of another user", [this](const fs::path& p) {
                             write_save(test::first_start_stream("Velmaro").bytes());
                             fs::permissions(p, fs::perms::none);
                         }});
    }
    for (const auto& c : cases) {
        // remove_all is needed because the directory case leaves a non-empty directory behind.
        fs::remove_all(save());
        c.make(save());
        // The kind of file is compared instead of its content, as a directory has no bytes to read
        // and opening a FIFO for reading can block without a writer.
        const fs::file_type type = fs::symlink_status(save()).type();
        auto w = new_world();
        auto& store = w->create("Data_Utility").add<Data_Utility>();
        Data_Utility::Total_Cash = 300;
        store.Save_Data();
        EXPECT_EQ(fs::symlink_status(save()).type(), type) << c.what;
        EXPECT_FALSE(store.saving()) << c.what;
        // The text between the brackets depends on the cause, so only the parts around it are
        // checked.
        EXPECT_NE(store.notice().find("Velmaro.dat cannot be read ("), std::string::npos)
            << store.notice();
        EXPECT_NE(store.notice().find("): progress is not saved"), std::string::npos)
            << store.notice();
        EXPECT_FALSE(fs::exists(dir_ / "Velmaro.dat.bad")) << c.what << " is not damage";
        // Gives the owner access again, so the file made with no permissions does not stay that
        // way in the scratch directory.
        fs::permissions(save(), fs::perms::owner_all, fs::perm_options::add);
    }
}

TEST_F(DataUtilityTest, OutOfRangeValuesAreResetWithAWarningNamingTheMember) {
    struct range_case {
        // A pointer to member lets one loop spoil a different field in each case and later reset
        // the same field in the expected record.
        std::int32_t player_data::*field;
        std::int32_t value;
        const char* warning;
    };
    // The upper limits follow the slot counts seen elsewhere: six players give 0..5 and ten levels
    // give 0..9. The cash has only a lower limit.
    const std::vector<range_case> cases = {
        {&player_data::C_P, 1000000, "Velmaro.dat: C_P is 1000000, outside 0..5; reset to 0"},
        {&player_data::C_P, -1, "Velmaro.dat: C_P is -1, outside 0..5; reset to 0"},
        {&player_data::PCD, 3, "Velmaro.dat: PCD is 3, outside 0..2; reset to 0"},
        {&player_data::t_C, -50, "Velmaro.dat: t_C is -50, below 0; reset to 0"},
        {&player_data::c_l, 10, "Velmaro.dat: c_l is 10, outside 0..9; reset to 0"},
    };
    for (const auto& c : cases) {
        player_data record = test::first_start_record();
        // The four checked fields get valid values other than 0, so resetting more than the faulty
        // one would be visible. The faulty value is written last, over one of them.
        record.C_P = 2;
        record.PCD = 1;
        record.t_C = 900;
        record.c_l = 4;
        record.*c.field = c.value;
        write_save(encode_player_data(record));
        auto w = new_world();
        w->create("Data_Utility").add<Data_Utility>();
        EXPECT_EQ(w->log().count(c.warning, engine::log_level::warning), 1) << c.warning;
        EXPECT_EQ(w->log().count_errors(), 0) << c.warning;
        // No Save_Data call comes before this, so the corrected record must have reached the file
        // during start-up itself.
        const player_data saved = decode_player_data(read_bytes(save()));
        EXPECT_EQ(Data_Utility::Current_Player, saved.C_P);
        EXPECT_EQ(Data_Utility::PlayerCurrentDrift, saved.PCD);
        EXPECT_EQ(Data_Utility::Total_Cash, saved.t_C);
        EXPECT_EQ(Data_Utility::_Current_Level, saved.c_l);
        player_data expected = record;
        expected.*c.field = 0;
        EXPECT_EQ(saved, expected) << "the other members keep their values: " << c.warning;
    }
}

// While another game holds the data directory's lock, a game plays without saving and says so.
TEST_F(DataUtilityTest, ASecondGameOnTheDataDirectoryPlaysWithoutSaving) {
    {
        // Declared before the world, so the world is destroyed first and the lock is released at
        // the end of the block. The conflict arises within one process, so the test relies on
        // file_lock refusing a second holder there too.
        const engine::file_lock first_game(dir_ / "Velmaro.lock");
        ASSERT_TRUE(first_game.held());
        auto w = new_world();
        auto& store = w->create("Data_Utility").add<Data_Utility>();
        Data_Utility::Total_Cash = 55;
        store.Save_Data();
        // Not even the file of a first start may be written while the lock belongs to someone
        // else.
        EXPECT_FALSE(fs::exists(save()));
        EXPECT_FALSE(store.saving());
        const std::string told =
            "Another Velmaro Drift is using " + dir_.string() + ": this one plays without saving";
        EXPECT_EQ(store.notice(), told);
        EXPECT_EQ(unsaved_progress_notice(), told) << "the garage and the result dialogues";
        EXPECT_EQ(w->log().count(told, engine::log_level::error), 1);
        // Changed after the refused save, so a Load_Data that went back to first values or to an
        // older copy would lose the 66.
        Data_Utility::Total_Cash = 66;
        store.Load_Data();
        EXPECT_EQ(Data_Utility::Total_Cash, 66) << "the progress lives on in memory";
    }
    // The block above has released the lock, so this store takes it, saves normally and writes the
    // missing file at start-up.
    auto w = new_world();
    auto& store = w->create("Data_Utility").add<Data_Utility>();
    EXPECT_TRUE(store.saving());
    EXPECT_TRUE(fs::exists(save()));
    EXPECT_TRUE(store.notice().empty());
    const engine::file_lock later_game(dir_ / "Velmaro.lock");
    EXPECT_TRUE(later_game.busy()) << "the game holds its lock for the run";
}

// A lock that cannot be taken for another reason than its holder says nothing about other
// games: this one cannot tell it is alone, so it writes nothing in the data directory.
TEST_F(DataUtilityTest, ALockFileThatCannotBeLockedMeansPlayingWithoutSaving) {
    struct lock_case {
        const char* name;
        std::function<void(const fs::path&)> plant;
    };
    const lock_case cases[] = {
        {"a directory", [](const fs::path& lock) { fs::create_directory(lock); }},
        {"a dangling link", [](const fs::path& lock) { fs::create_symlink("nowhere", lock); }},
    };
    for (const auto& c : cases) {
        dir_ = test_support::scratch_dir() / c.name;
        fs::create_directories(dir_);
        c.plant(dir_ / "Velmaro.lock");
        auto w = new_world();
        auto& store = w->create("Data_Utility").add<Data_Utility>();
        Data_Utility::Total_Cash = 55;
        store.Save_Data();
        w->preferences().set_int("sound", 0);
        w->preferences().flush();
        EXPECT_FALSE(store.saving()) << c.name;
        EXPECT_FALSE(w->data_dir_writable()) << c.name;
        EXPECT_FALSE(fs::exists(save())) << c.name;
        EXPECT_FALSE(fs::exists(dir_ / "preferences.txt")) << c.name;
        const std::string told = "Cannot tell whether another Velmaro Drift is using " +
                                 dir_.string() + " (Velmaro.lock: ";
        EXPECT_EQ(store.notice().rfind(told, 0), 0u) << c.name << ": " << store.notice();
        EXPECT_NE(store.notice().find("): this one plays without saving"), std::string::npos)
            << store.notice();
        EXPECT_EQ(unsaved_progress_notice(), store.notice()) << c.name;
    }
}

// A process that has ended, for names of temporaries whose writer is gone.
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(DataUtilityTest, TheLockHolderRemovesTemporariesOfKilledGamesAndNothingElse) {
    const std::string dead = std::to_string(ended_process());
    const std::string alive = std::to_string(::getppid());
    fs::create_directories(dir_ / "replays");
    const fs::path removed[] = {dir_ / ("Velmaro.dat." + dead + "-3.tmp"),
                                dir_ / "replays" / ("Level0-last.vrp." + dead + "-0.tmp")};
    const fs::path kept[] = {dir_ / ("preferences.txt." + alive + "-1.tmp"),
                             dir_ / ("notes." + dead + "-1.tmp.txt"), dir_ / "plain.tmp",
                             dir_ / ("Velmaro.dat." + dead + "-x.tmp"),
                             dir_ / ("Velmaro.dat." + dead + ".tmp")};
    for (const auto& file : removed) {
        std::ofstream(file) << "half a save";
    }
    for (const auto& file : kept) {
        std::ofstream(file) << "not ours to remove";
    }
    {
        // A game without the lock leaves them all.
        const engine::file_lock first_game(dir_ / "Velmaro.lock");
        auto w = new_world();
        w->create("Data_Utility").add<Data_Utility>();
        for (const auto& file : removed) {
            EXPECT_TRUE(fs::exists(file)) << file;
        }
    }
    auto w = new_world();
    w->create("Data_Utility").add<Data_Utility>();
    for (const auto& file : removed) {
        EXPECT_FALSE(fs::exists(file)) << file;
        EXPECT_EQ(w->log().count("Removed " + file.string() + ", left by a game that was killed"),
                  1);
    }
    for (const auto& file : kept) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
}

TEST_F(DataUtilityTest, AfterAFailedSaveTheValuesInMemoryOutliveTheReloadUntilASaveSucceeds) {
    auto w = new_world();
    auto& store = w->create("Data_Utility").add<Data_Utility>();
    EXPECT_TRUE(store.progress_saved());
    // From here until unblock_save each save fails. Both the cash and a player slot change, to
    // cover a plain number and an array.
    test_support::block_save(dir_);
    Data_Utility::Total_Cash = 1000;
    Data_Utility::_Player[2] = 1;
    store.Save_Data();
    store.Load_Data();
    EXPECT_FALSE(store.progress_saved());
    EXPECT_EQ(Data_Utility::Total_Cash, 1000) << "the old file is not read back over the change";
    EXPECT_EQ(Data_Utility::_Player[2], 1);
    EXPECT_EQ(unsaved_progress_notice(), "Progress could not be saved!");
    // Level0 opens slot 1. The unlock adds to the progress that is still unsaved and must not
    // bring back the old file's cash.
    store.Unlock_Nextlevel("Level0");
    EXPECT_EQ(Data_Utility::_Level[1], 1);
    EXPECT_EQ(Data_Utility::Total_Cash, 1000);

    test_support::unblock_save(dir_);
    store.Save_Data();
    EXPECT_TRUE(store.progress_saved());
    EXPECT_EQ(unsaved_progress_notice(), "");
    // Only the value in memory is cleared. Once a save has succeeded, Load_Data reads the file
    // again, so 1000 can return only from there.
    Data_Utility::Total_Cash = 0;
    store.Load_Data();
    EXPECT_EQ(Data_Utility::Total_Cash, 1000) << "the next save wrote everything kept";
    EXPECT_EQ(Data_Utility::_Player[2], 1);
    EXPECT_EQ(Data_Utility::_Level[1], 1);
}

} // namespace
} // namespace velmaro
