#include "engine/files.hpp"
#include "game/progress/nrbf_writer.hpp"
#include "game/progress/player_data_reader.hpp"
#include "progress/save_streams.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace velmaro {
namespace {

namespace fs = std::filesystem;

class SaveFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("velmaro_save_file_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    static std::string message_of(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::system_error& error) {
            return error.what();
        }
        return "";
    }

    fs::path dir_;
};

TEST_F(SaveFileTest, WritesAndReplacesLeavingNoTemporaryFile) {
    const fs::path target = dir_ / "Velmaro.dat";
    const std::vector<std::uint8_t> first{1, 2, 3};
    const std::vector<std::uint8_t> second(1000, 7);
    engine::write_file_atomically(target, first);
    EXPECT_EQ(engine::read_file(target, max_save_file_bytes), first);
    engine::write_file_atomically(target, second);
    EXPECT_EQ(engine::read_file(target, max_save_file_bytes), second);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SaveFileTest, FailedWriteKeepsTheOldFileAndNamesThePath) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only directories";
    }
    const fs::path target = dir_ / "Velmaro.dat";
    const std::vector<std::uint8_t> old_bytes{9, 9};
    engine::write_file_atomically(target, old_bytes);
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string message =
        message_of([&] { engine::write_file_atomically(target, std::vector<std::uint8_t>{1}); });
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_NE(message.find((dir_ / "Velmaro.dat.tmp").string()), std::string::npos) << message;
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
    EXPECT_EQ(engine::read_file(target, max_save_file_bytes), old_bytes);
}

TEST_F(SaveFileTest, UncreatableTemporaryFileKeepsTheOldFile) {
    const fs::path target = dir_ / "Velmaro.dat";
    const std::vector<std::uint8_t> old_bytes{9, 9};
    engine::write_file_atomically(target, old_bytes);
    fs::create_directories(dir_ / "Velmaro.dat.tmp" / "in_the_way");
    const std::string message =
        message_of([&] { engine::write_file_atomically(target, std::vector<std::uint8_t>{1}); });
    EXPECT_NE(message.find("cannot create " + (dir_ / "Velmaro.dat.tmp").string()),
              std::string::npos)
        << message;
    EXPECT_EQ(engine::read_file(target, max_save_file_bytes), old_bytes);
}

TEST_F(SaveFileTest, FailedRenameRemovesTheTemporaryFile) {
    const fs::path target = dir_ / "Velmaro.dat";
    fs::create_directories(target / "in_the_way");
    const std::string message =
        message_of([&] { engine::write_file_atomically(target, std::vector<std::uint8_t>{1}); });
    EXPECT_NE(message.find("cannot rename"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dir_ / "Velmaro.dat.tmp"));
    EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(SaveFileTest, ReadIsBoundedAndNamesThePath) {
    const fs::path target = dir_ / "big.dat";
    engine::write_file_atomically(target, std::vector<std::uint8_t>(5000, 1));
    EXPECT_EQ(engine::read_file(target, 5000).size(), 5000u);
    EXPECT_NE(message_of([&] { engine::read_file(target, 4999); }).find("more than 4999 bytes"),
              std::string::npos);
    const std::string missing = message_of([&] { engine::read_file(dir_ / "none.dat", 10); });
    EXPECT_NE(missing.find((dir_ / "none.dat").string()), std::string::npos) << missing;
    EXPECT_NE(missing.find("No such file or directory"), std::string::npos) << missing;
}

// A save killed at any moment leaves a file that holds either the old or the new record.
TEST_F(SaveFileTest, KilledSavesAlwaysLeaveALoadableFile) {
    const fs::path target = dir_ / "Velmaro.dat";
    player_data old_record = test::first_start_record();
    player_data new_record = old_record;
    new_record.t_C = 4242;
    new_record._p.assign(300, 1);
    engine::write_file_atomically(target, encode_player_data(old_record));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    constexpr int rounds = 25;
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const auto old_bytes = encode_player_data(old_record);
            const auto new_bytes = encode_player_data(new_record);
            try {
                for (bool flip = false;; flip = !flip) {
                    engine::write_file_atomically(target, flip ? new_bytes : old_bytes);
                }
            } catch (...) {
                ::_exit(EXIT_FAILURE);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
        const player_data loaded =
            decode_player_data(engine::read_file(target, max_save_file_bytes));
        EXPECT_TRUE(loaded == old_record || loaded == new_record) << "round " << round;
    }
}

} // namespace
} // namespace velmaro
