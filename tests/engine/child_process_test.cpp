/*
 * Runs small shell scripts through engine::run_child and checks what comes back: whether the child
 * started, its exit code or signal, whether it ran out of time, and what it wrote. shell() sets
 * the common case: 16 bytes of error output kept, and no output or resource limits unless the
 * caller asks for them.
 */
#include "engine/child_process.hpp"
#include "engine/sanitizer.hpp"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

engine::child_result shell(const std::string& script, std::chrono::milliseconds limit,
                           const std::string& input = "", std::size_t most_output_bytes = 0,
                           engine::child_limits limits = {}) {
    return engine::run_child(
        {.program = "/bin/sh",
         .arguments = {"-c", script},
         .input = std::span(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()),
         .time_limit = limit,
         .most_error_bytes = 16,
         .most_output_bytes = most_output_bytes,
         .limits = limits});
}

TEST(ChildProcess, ReadsItsInputFromAFileAndGivesBackItsErrorsAndItsExitCode) {
    const engine::child_result r = shell("cat /dev/stdin >&2; exit 3", 10s, "the replay");
    ASSERT_TRUE(r.started) << r.failure;
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.error_output, "the replay");
}

TEST(ChildProcess, KeepsTheStartOfALongErrorOutput) {
    // 16 bytes hold two lines of 6 and 4 bytes of the third. Exit code 0 shows that the writer is
    // not made to fail by the cut.
    const engine::child_result r = shell("yes error | head -c 100000 >&2", 10s);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.error_output, "error\nerror\nerro");
}

// A child that hangs (blocked on a pipe, in an endless loop) is killed with what it started,
// and said to be.
TEST(ChildProcess, IsKilledAtItsTimeLimit) {
    // The second script closes its error output first, so the end of that stream must not be taken
    // for the end of the child; the third waits on a process of its own, which could hold the
    // stream open.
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

TEST(ChildProcess, KeepsTheEndOfItsOutputWhenAskedAndNothingOtherwise) {
    const std::string script = "printf 'first\\nmiddle\\nlast\\n'; echo said >&2";
    // middle and last with their line ends are 7 + 5 = 12 bytes, so first is dropped: output keeps
    // its end, error output its start.
    EXPECT_EQ(shell(script, 10s, "", 12).output, "middle\nlast\n");
    const engine::child_result quiet = shell(script, 10s);
    EXPECT_EQ(quiet.output, "");
    EXPECT_EQ(quiet.error_output, "said\n");
}

// The limits are the kernel's, set before the program runs: the shell's ulimit reads them.
TEST(ChildProcess, RunsUnderItsCpuAndMemoryLimits) {
    constexpr std::size_t memory = std::size_t{512} << 20;
    const engine::child_result r =
        shell("ulimit -t; ulimit -v", 10s, "", 64, {.cpu = 7s, .memory_bytes = memory});
    ASSERT_EQ(r.exit_code, 0) << r.error_output;
    // ulimit -v counts in KiB: 512 MiB prints as 524288. The address sanitizer reserves far more
    // address space than that, so its build expects no such limit.
    const std::string address_space =
        engine::address_sanitizer_build ? "unlimited" : std::to_string(memory / 1024);
    EXPECT_EQ(r.output, "7\n" + address_space + "\n");
    EXPECT_EQ(shell("ulimit -t", 10s, "", 64).output, "unlimited\n");
}

TEST(ChildProcess, PastItsCpuTimeItIsEndedByTheKernelsSignal) {
    // The loop burns CPU time, so its 1 s limit is reached well before the 30 s of wall time.
    const engine::child_result r = shell("while :; do :; done", 30s, "", 0, {.cpu = 1s});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, std::nullopt);
    EXPECT_EQ(r.signal, SIGXCPU);
}

// A server blocks its stop signals in its threads and ignores SIGPIPE; its listening socket and
// database are descriptors without close-on-exec. None of that reaches the program.
TEST(ChildProcess, StartsWithNoSignalBlockedOrIgnoredAndNoneOfTheCallersDescriptors) {
    // A blocked signal mask and ignored signals are inherited across fork and exec, so the test
    // sets up both here and puts them back after the run.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &stop, &before);
    const auto pipe_was = std::signal(SIGPIPE, SIG_IGN);
    const int held = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(held, 3);
    const engine::child_result r =
        shell("[ -e /proc/$$/fd/" + std::to_string(held) +
                  " ] && echo held; exec grep -E '^Sig(Blk|Ign)' /proc/self/status",
              10s, "", 256);
    ::close(held);
    std::signal(SIGPIPE, pipe_was);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // A descriptor that got through would put a line held before these two.
    EXPECT_EQ(r.output, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

} // namespace
