#include "engine/files.hpp"
#include "engine/world.hpp"
#include "game/progress/data_utility.hpp"
#include "game/progress/player_data_reader.hpp"
#include "support/scratch_dir.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmaro {
namespace {

namespace fs = std::filesystem;

// A game that starts on dir and saves as fast as it can until it is killed.
pid_t start_saving_game(const fs::path& dir) {
    const pid_t child = ::fork();
    if (child != 0) {
        return child;
    }
    try {
        engine::world w(engine::world_config{.data_dir = dir, .echo_log = false});
        w.log().set_echo(false);
        auto& store = w.create("Data_Utility").add<Data_Utility>();
        for (;;) {
            Data_Utility::Total_Cash = (Data_Utility::Total_Cash + 1) % 1000;
            store.Save_Data();
        }
    } catch (...) {
        ::_exit(EXIT_FAILURE);
    }
}

void stop(pid_t game) {
    ::kill(game, SIGKILL);
    int status = 0;
    ::waitpid(game, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "a game stopped by itself";
}

// Two games started together on one data directory, killed at random moments, round after
// round: a reader never finds the save empty or unloadable.
TEST(TwoGamesTest, TwoGamesOnOneDataDirectoryNeverLeaveAnEmptyOrUnloadableSave) {
    const fs::path dir = test_support::scratch_dir();
    const fs::path save = dir / "Velmaro.dat";
    std::mt19937 random(20);
    std::uniform_int_distribution<int> reads_before_kill(0, 200);
    constexpr int rounds = 30;
    int reads = 0;
    int bad = 0;
    const auto read_once = [&] {
        // A read takes microseconds: a pause between reads leaves the games time to start and
        // save, on a loaded machine too, before the reader kills them.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::error_code missing;
        if (!fs::exists(save, missing)) {
            return; // the very first start has not saved yet
        }
        ++reads;
        try {
            decode_player_data(engine::read_file(save, max_save_file_bytes));
        } catch (const std::exception& e) {
            ++bad;
            ADD_FAILURE() << "read " << reads << ": " << e.what();
        }
    };
    for (int round = 0; round < rounds && bad == 0; ++round) {
        const pid_t first = start_saving_game(dir);
        const pid_t second = start_saving_game(dir);
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        // The first round waits for the first save, however slowly the games start.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(save) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int n = reads_before_kill(random); n > 0; --n) {
            read_once();
        }
        stop(round % 2 == 0 ? first : second);
        for (int n = reads_before_kill(random); n > 0; --n) {
            read_once();
        }
        stop(round % 2 == 0 ? second : first);
        read_once();
    }
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, rounds) << "the reader saw the save";
}

} // namespace
} // namespace velmaro
