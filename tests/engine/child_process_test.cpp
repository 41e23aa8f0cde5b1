#include "engine/child_process.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::chrono_literals;

engine::child_result shell(const std::string& script, std::chrono::milliseconds limit,
                           const std::string& input = "") {
    return engine::run_child(
        {.program = "/bin/sh",
         .arguments = {"-c", script},
         .input = std::span(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()),
         .time_limit = limit,
         .most_error_bytes = 16});
}

TEST(ChildProcess, ReadsItsInputFromAFileAndGivesBackItsErrorsAndItsExitCode) {
    const engine::child_result r = shell("cat /dev/stdin >&2; exit 3", 10s, "the replay");
    ASSERT_TRUE(r.started) << r.failure;
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.error_output, "the replay");
}

TEST(ChildProcess, KeepsTheStartOfALongErrorOutput) {
    const engine::child_result r = shell("yes error | head -c 100000 >&2", 10s);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.error_output, "error\nerror\nerro");
}

// A child that hangs (blocked on a pipe, in an endless loop) is killed with what it started,
// and said to be.
TEST(ChildProcess, IsKilledAtItsTimeLimit) {
    for (const char* script : {"sleep 30", "exec 2>&-; sleep 30", "sleep 30 & wait"}) {
        const engine::child_result r = shell(script, 200ms);
        EXPECT_TRUE(r.started) << script;
        EXPECT_TRUE(r.timed_out) << script;
        EXPECT_EQ(r.exit_code, std::nullopt) << script;
    }
}

TEST(ChildProcess, AProgramThatCannotStartIsSaidNotToHave) {
    const engine::child_result r = engine::run_child(
        {.program = "/nowhere/game", .arguments = {}, .input = {}, .time_limit = 1s});
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.failure.find("/nowhere/game did not start"), std::string::npos) << r.failure;
}

} // namespace
