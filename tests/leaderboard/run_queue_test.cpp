/*
 * Checks a queue of runs kept in a directory, mostly by opening further queues on the same
 * directory, so that what they hold must have come from its files and not from memory. The log is
 * silenced, and in the first test its error count doubles as a check that rereading went cleanly.
 * The last test feeds the retry delay hand-written times, so it needs no real clock.
 */
#include "engine/log.hpp"
#include "game/leaderboard/retry_backoff.hpp"
#include "game/leaderboard/run_queue.hpp"
#include "support/scratch_dir.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using velmaro::retry_backoff;
using velmaro::run_queue;

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(RunQueue, OutlivesTheGameInTheOrderQueued) {
    const auto dir = test_support::scratch_dir() / "queue";
    engine::log log;
    log.set_echo(false);
    {
        run_queue q(dir, log);
        q.push("Level0", bytes("zero"));
        q.push("Level4", bytes("four"));
        q.push("Level2", bytes("two"));
        q.pop();
    }
    run_queue again(dir, log);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again.front()->level, "Level4");
    EXPECT_EQ(again.front()->replay, bytes("four"));
    again.pop();
    again.push("Level7", bytes("seven"));
    // Opened while "again" is still alive, so its pop and push must have reached the directory
    // during the calls, not at destruction.
    run_queue third(dir, log);
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third.front()->level, "Level2");
    third.pop();
    EXPECT_EQ(third.front()->level, "Level7");
    EXPECT_EQ(log.count_errors(), 0);
}

TEST(RunQueue, ANewBestOfALevelReplacesTheOneWaitingBehindTheFront) {
    const auto dir = test_support::scratch_dir() / "queue";
    engine::log log;
    log.set_echo(false);
    run_queue q(dir, log);
    q.push("Level0", bytes("first"));
    q.push("Level1", bytes("one"));
    q.push("Level1", bytes("one better"));
    // Level0 is already at the front, so this push joins the end instead of replacing "first":
    // four pushes leave three runs.
    q.push("Level0", bytes("second"));
    ASSERT_EQ(q.size(), 3u);
    run_queue reread(dir, log);
    ASSERT_EQ(reread.size(), 3u);
    std::vector<std::string> order;
    while (reread.front() != nullptr) {
        order.push_back(std::string(reread.front()->replay.begin(), reread.front()->replay.end()));
        reread.pop();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first", "one better", "second"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(RunQueue, ForeignAndHalfWrittenFilesAreNotRuns) {
    const auto dir = test_support::scratch_dir() / "queue";
    std::filesystem::create_directories(dir);
    for (const char* name : {"notes.txt", "x-Level0.vrp", "3-Level0.vrp.99999999-0.tmp",
                             "4-Lev/el.vrp", "5-.vrp", "-Level0.vrp"}) {
        std::ofstream(dir / name) << "junk";
    }
    std::ofstream(dir / "12-Level3.vrp") << "kept";
    engine::log log;
    log.set_echo(false);
    run_queue q(dir, log);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q.front()->number, 12u);
    // Numbering goes on from the highest number found, so after 12 the new file gets 13.
    q.push("Level5", bytes("five"));
    EXPECT_TRUE(std::filesystem::exists(dir / "13-Level5.vrp"));
    EXPECT_THROW(q.push("../Level5", bytes("x")), std::system_error);
}

TEST(RetryBackoff, DoublesFromTwoSecondsToTenMinutesAndStartsOverOnSuccess) {
    retry_backoff b;
    EXPECT_TRUE(b.due(0));
    // Doubling 512 would give 1024, so the cap of 600 applies; the second 600 shows that it holds.
    const double expected[] = {2, 4, 8, 16, 32, 64, 128, 256, 512, 600, 600};
    double now = 100;
    for (const double delay : expected) {
        b.failed(now);
        EXPECT_EQ(b.delay(), delay);
        EXPECT_FALSE(b.due(now + delay - 0.01));
        EXPECT_TRUE(b.due(now + delay));
        // Each failure comes exactly when the wait ends: the first at 100, the second at 102, the
        // third at 106.
        now += delay;
    }
    b.succeeded();
    EXPECT_TRUE(b.due(now));
    b.failed(now);
    EXPECT_EQ(b.delay(), 2);
}

} // namespace
