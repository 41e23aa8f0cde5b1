/*
 * Exercises the file functions beneath the save code on a real directory: atomic replacement,
 * bounded reading and keeping copies aside. Failures are provoked through permissions, a directory
 * in the target's place and special files, and are checked by their message and by what remains on
 * disk. The concurrency and crash tests fork children that save in an endless loop, while the
 * parent reads and decodes the same target and accepts only complete records. Each such child must
 * be ended through kill_saving_child, which also reaps it.
 */
#include "engine/files.hpp"
#include "game/progress/nrbf_writer.hpp"
#include "game/progress/player_data_reader.hpp"
#include "progress/save_streams.hpp"
#include "support/scratch_dir.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace velmaro {
namespace {

namespace fs = std::filesystem;

class SaveFileTest : public testing::Test {
protected:
    void SetUp() override { dir_ = test_support::scratch_dir(); }
    // A test may leave the directory read-only; it is removed after the test.
    void TearDown() override { fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add); }

    // Runs the action and returns the text of the system_error it throws. Other exception types
    // pass through to the caller.
    static std::string message_of(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::system_error& error) {
            return error.what();
        }
        // An action that succeeds gives an empty text, so the callers' searches for a phrase fail
        // and the lack of an error is noticed.
        return "";
    }

    fs::path dir_;
};

// A child process that saves each of contents over target in turn, for ever.
pid_t start_saving_child(const fs::path& target,
                         const std::vector<std::vector<std::uint8_t>>& contents) {
    const pid_t child = ::fork();
    // A failed fork returns -1 and leaves here too, so callers check that the result is positive
    // before they use it as a process id.
    if (child != 0) {
        return child;
    }
    // The child must never return into the test runner, or it would carry on with the remaining
    // tests as a second process. _exit also skips exit handlers and buffered output inherited from
    // the parent.
    try {
        // The index wraps around: two contents alternate 0, 1, 0, 1, and a single one is saved
        // again and again. contents must not be empty.
        for (std::size_t n = 0;; n = (n + 1) % contents.size()) {
            engine::write_file_atomically(target, contents[n]);
        }
    } catch (...) {
        ::_exit(EXIT_FAILURE);
    }
}

// SIGKILL cannot be caught, so the child stops wherever it happens to be, possibly in the middle
// of a save. waitpid then collects it, and no write of its own can follow.
void kill_saving_child(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child whose save threw has already left through _exit, and its status says so even though
    // the signal was sent afterwards. This is how a failed write in a child reaches the test.
    EXPECT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
}

TEST_F(SaveFileTest, WritesAndReplacesLeavingNoTemporaryFile) {
    const fs::path target = dir_ / "Velmaro.dat";
    const std::vector<std::uint8_t> first{1, 2, 3};
    const std::vector<std::uint8_t> second(1000, 7);
    engine::write_file_atomically(target, first);
    EXPECT_EQ(engine::read_file(target, max_save_file_bytes), first);
    engine::write_file_atomically(target, second);
    EXPECT_EQ(engine::read_file(target, max_save_file_bytes), second);
    // The iterator leaves out the dot entries, so a count of 1 means the target is alone in the
    // directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SaveFileTest, FailedWriteKeepsTheOldFileAndNamesThePath) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only directories";
    }
    const fs::path target = dir_ / "Velmaro.dat";
    const std::vector<std::uint8_t> old_bytes{9, 9};
    engine::write_file_atomically(target, old_bytes);
    // Without write permission no new file can be created here, while the execute bit still lets
    // the existing file be reached.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string message =
        message_of([&] { engine::write_file_atomically(target, std::vector<std::uint8_t>{1}); });
    fs::permissions(dir_, fs::perms::owner_all);
    // The temporary name holds the process id, which keeps two saving processes from choosing the
    // same one. The test leaves open what follows the dash.
    const std::string own_temporary =
        (dir_ / "Velmaro.dat.").string() + std::to_string(::getpid()) + "-";
    EXPECT_NE(message.find(own_temporary), std::string::npos) << message;
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
    EXPECT_EQ(engine::read_file(target, max_save_file_bytes), old_bytes);
}

// A link left where a save might put its temporary file is never written through.
TEST_F(SaveFileTest, ALinkAtTheOldTemporaryNameIsNotWrittenThrough) {
    const fs::path target = dir_ / "Velmaro.dat";
    const fs::path victim = dir_ / "victim.txt";
    const std::vector<std::uint8_t> victim_bytes{'k', 'e', 'e', 'p'};
    engine::write_file_atomically(victim, victim_bytes);
    // Opening this name for writing in the usual way would follow the link and overwrite the
    // victim.
    fs::create_symlink(victim, dir_ / "Velmaro.dat.tmp");
    engine::write_file_atomically(target, std::vector<std::uint8_t>{1, 2});
    EXPECT_EQ(engine::read_file(victim, max_save_file_bytes), victim_bytes);
    EXPECT_EQ(engine::read_file(target, max_save_file_bytes), (std::vector<std::uint8_t>{1, 2}));
    // The link itself must also survive, neither replaced by a file nor removed as a leftover.
    EXPECT_TRUE(fs::is_symlink(dir_ / "Velmaro.dat.tmp"));
}

TEST_F(SaveFileTest, FailedRenameRemovesTheTemporaryFile) {
    const fs::path target = dir_ / "Velmaro.dat";
    // A file cannot be renamed over a directory, so the save gets as far as its last step and
    // fails with the temporary file already written.
    fs::create_directories(target / "in_the_way");
    const std::string message =
        message_of([&] { engine::write_file_atomically(target, std::vector<std::uint8_t>{1}); });
    EXPECT_NE(message.find("cannot rename"), std::string::npos) << message;
    // The one entry left is the target directory; the iterator does not descend, so in_the_way is
    // not counted.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "the temporary file is gone";
    EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(SaveFileTest, ReadIsBoundedAndNamesThePath) {
    const fs::path target = dir_ / "big.dat";
    engine::write_file_atomically(target, std::vector<std::uint8_t>(5000, 1));
    // The limit is inclusive: 5000 bytes pass with a limit of 5000 and are refused with 4999.
    EXPECT_EQ(engine::read_file(target, 5000).size(), 5000u);
    EXPECT_NE(message_of([&] { engine::read_file(target, 4999); }).find("more than 4999 bytes"),
              std::string::npos);
    const std::string missing = message_of([&] { engine::read_file(dir_ / "none.dat", 10); });
    EXPECT_NE(missing.find((dir_ / "none.dat").string()), std::string::npos) << missing;
    EXPECT_NE(missing.find("No such file or directory"), std::string::npos) << missing;
}

// A FIFO or a directory in place of a file is refused at once; reading a FIFO would wait for
// a writer for ever, so each read runs in a child that an alarm ends.
TEST_F(SaveFileTest, ReadRefusesWhatIsNotARegularFileWithoutWaiting) {
    const fs::path fifo = dir_ / "fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path directory = dir_ / "directory.dat";
    fs::create_directories(directory);
    constexpr unsigned alarm_seconds = 5;
    for (const fs::path& path : {fifo, directory}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child reports only through its exit status. If the read blocks, SIGALRM's default
        // action kills the child, so the parent can tell a wait from a wrong message.
        if (child == 0) {
            ::alarm(alarm_seconds);
            const std::string message = message_of([&] { engine::read_file(path, 100); });
            ::_exit(message.find(path.string() + " (not a regular file)") != std::string::npos
                        ? EXIT_SUCCESS
                        : EXIT_FAILURE);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS)
            << path << (WIFSIGNALED(status) ? ": the read waited" : ": wrong message");
    }
}

TEST_F(SaveFileTest, KeptCopiesNeverReplaceOneAnother) {
    const fs::path target = dir_ / "Velmaro.dat";
    // The round number is both the file's content and the index of the expected copy, so a copy
    // overwritten by a later round would hold the wrong byte.
    for (std::uint8_t round = 0; round < 3; ++round) {
        engine::write_file_atomically(target, std::vector<std::uint8_t>{round});
        EXPECT_EQ(engine::keep_aside(target), engine::kept_copy_path(target, round));
    }
    EXPECT_EQ(engine::kept_copy_path(target, 0), dir_ / "Velmaro.dat.bad");
    EXPECT_EQ(engine::kept_copy_path(target, 2), dir_ / "Velmaro.dat.bad.2");
    for (std::uint8_t round = 0; round < 3; ++round) {
        EXPECT_EQ(engine::read_file(engine::kept_copy_path(target, round), 10),
                  std::vector<std::uint8_t>{round});
    }
    EXPECT_EQ(engine::read_file(target, 10), std::vector<std::uint8_t>{2}) << "the file stays";
    // A missing file is not an error here: the result is empty and nothing is thrown.
    EXPECT_EQ(engine::keep_aside(dir_ / "none.dat"), std::nullopt) << "nothing to keep";
}

// Two processes saving one file in a loop while a third reads it: the reader only ever finds
// one of the two whole records.
TEST_F(SaveFileTest, TwoProcessesSavingOneFileNeverLeaveItEmptyOrHalfWritten) {
    const fs::path target = dir_ / "Velmaro.dat";
    player_data first = test::first_start_record();
    player_data second = first;
    second.t_C = 777;
    // 200 entries take 800 bytes, more than the whole 581-byte stream of the first record, so the
    // two files differ in length as well as in content.
    second._p.assign(200, 1);
    // The file has to exist before the writers start, or an early read could fail merely because
    // nothing was saved yet.
    engine::write_file_atomically(target, encode_player_data(first));
    std::vector<pid_t> writers;
    for (const player_data* record : {&first, &second}) {
        writers.push_back(start_saving_child(target, {encode_player_data(*record)}));
        ASSERT_GT(writers.back(), 0);
    }
    constexpr int reads = 3000;
    // Bad reads are counted rather than asserted, so the loop always reaches the code that kills
    // the writers.
    int bad = 0;
    for (int n = 0; n < reads; ++n) {
        try {
            const player_data loaded =
                decode_player_data(engine::read_file(target, max_save_file_bytes));
            // The conditional binds more loosely than ||, so this adds 0 when either record
            // matches and 1 otherwise.
            bad += loaded == first || loaded == second ? 0 : 1;
        } catch (const std::exception&) {
            // A missing, empty or cut file ends up here, as reading or decoding it throws.
            ++bad;
        }
    }
    for (const pid_t child : writers) {
        kill_saving_child(child);
    }
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
}

// A save killed at any moment leaves a file that holds either the old or the new record.
TEST_F(SaveFileTest, KilledSavesAlwaysLeaveALoadableFile) {
    const fs::path target = dir_ / "Velmaro.dat";
    player_data old_record = test::first_start_record();
    player_data new_record = old_record;
    new_record.t_C = 4242;
    new_record._p.assign(300, 1);
    engine::write_file_atomically(target, encode_player_data(old_record));
    // The fixed seed repeats the same series of delays on each run, though where a kill lands
    // still depends on scheduling.
    std::mt19937 random(7);
    // Delays begin at 0, so a child may be killed before its first save, and run to 3
    // milliseconds, which leaves time for it to be in the midst of one.
    std::uniform_int_distribution<int> delay_us(0, 3000);
    constexpr int rounds = 25;
    const std::vector<std::vector<std::uint8_t>> contents = {encode_player_data(old_record),
                                                             encode_player_data(new_record)};
    // The target is not reset between rounds: each child starts from whatever the previous killed
    // one left behind.
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = start_saving_child(target, contents);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        kill_saving_child(child);
        // The child has been reaped by now, so the file can no longer change. A damaged one makes
        // this line throw, which fails the test.
        const player_data loaded =
            decode_player_data(engine::read_file(target, max_save_file_bytes));
        EXPECT_TRUE(loaded == old_record || loaded == new_record) << "round " << round;
    }
}

} // namespace
} // namespace velmaro
