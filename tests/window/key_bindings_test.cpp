/*
 * Checks which SDL keys drive which action, first by default and then after a keys file or a piece
 * of text has been applied. Tests that expect errors read them from a log with its echo turned
 * off. Each line of the text is judged by itself: a bad one adds an error with its line number and
 * leaves the earlier binding, while the good ones still count.
 */
#include "engine/backend/sdl/key_bindings.hpp"
#include "support/scratch_dir.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using engine::sdl::action;

TEST(KeyBindings, DefaultsDriveWithArrowsAndWasd) {
    const engine::sdl::key_bindings k;
    EXPECT_TRUE(k.is(action::throttle, SDLK_UP));
    EXPECT_TRUE(k.is(action::throttle, SDLK_w));
    EXPECT_TRUE(k.is(action::steer_left, SDLK_a));
    EXPECT_TRUE(k.is(action::handbrake, SDLK_SPACE));
    EXPECT_TRUE(k.is(action::back, SDLK_ESCAPE));
    EXPECT_TRUE(k.is(action::camera, SDLK_c));
    EXPECT_TRUE(k.is(action::respawn, SDLK_r));
    EXPECT_TRUE(k.is(action::confirm, SDLK_RETURN));
    EXPECT_FALSE(k.is(action::brake, SDLK_w));
}

TEST(KeyBindings, FileRebindsAndBadLinesKeepTheirDefaults) {
    engine::log log;
    log.set_echo(false);
    engine::sdl::key_bindings k;
    const auto dir = test_support::scratch_dir();
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before load reads it.
    std::ofstream(dir / engine::sdl::key_bindings_file) << "# my keys\n"
                                                           "throttle = I, Up\n"
                                                           "handbrake=Left Shift\n"
                                                           "brake=NoSuchKey\n"
                                                           "fly=F\n"
                                                           "camera\n"
                                                           "\n";
    k.load(dir, log);
    EXPECT_TRUE(k.is(action::throttle, SDLK_i));
    EXPECT_TRUE(k.is(action::throttle, SDLK_UP));
    EXPECT_FALSE(k.is(action::throttle, SDLK_w)) << "a rebound action loses its old keys";
    // Key names may hold a space, and the equals sign works with or without spaces round it.
    EXPECT_TRUE(k.is(action::handbrake, SDLK_LSHIFT));
    EXPECT_TRUE(k.is(action::brake, SDLK_DOWN)) << "a bad key keeps the default";
    EXPECT_TRUE(k.is(action::camera, SDLK_c));
    EXPECT_EQ(log.count_errors(), 3);
    const std::string file = (dir / engine::sdl::key_bindings_file).string();
    EXPECT_EQ(log.count(file + " line 4 (\"brake=NoSuchKey\"): unknown key \"NoSuchKey\""), 1);
    EXPECT_EQ(log.count(file + " line 5 (\"fly=F\"): unknown action \"fly\""), 1);
    EXPECT_EQ(log.count(file + " line 6 (\"camera\"): expected action=KeyName"), 1);
}

// A keys file is the player's own, but its bytes reach the terminal through the log: escape
// sequences in it are shown, not run.
TEST(KeyBindings, ErrorsShowControlCharactersEscaped) {
    engine::log log;
    log.set_echo(false);
    engine::sdl::key_bindings k;
    // The name given to apply just labels the messages, so no file is needed. A hex escape in C++
    // takes in every hex digit that follows, so the character after each one here must not be such
    // a digit.
    k.apply("\x1b[2Jthrottle=I\nbrake=\x1b]0;owned\x07\n\xff=Up\n", "keys.txt", log);
    EXPECT_EQ(log.count("keys.txt line 1 (\"\\x1b[2Jthrottle=I\"): unknown action "
                        "\"\\x1b[2Jthrottle\""),
              1);
    EXPECT_EQ(log.count("keys.txt line 2 (\"brake=\\x1b]0;owned\\x07\"): unknown key "
                        "\"\\x1b]0;owned\\x07\""),
              1);
    EXPECT_EQ(log.count("keys.txt line 3 (\"\\xff=Up\"): unknown action \"\\xff\""), 1);
    // Looks through all entries, so a raw escape byte in a message not counted above would fail
    // the test too.
    for (const auto& entry : log.captured()) {
        EXPECT_EQ(entry.text.find('\x1b'), std::string::npos) << entry.text;
    }
}

// A FIFO in place of the keys file would hold up the window's start for ever.
TEST(KeyBindings, AKeysFileThatIsNotARegularFileIsReported) {
    engine::log log;
    log.set_echo(false);
    engine::sdl::key_bindings k;
    const auto dir = test_support::scratch_dir();
    const auto file = dir / engine::sdl::key_bindings_file;
    // Nothing opens this FIFO for writing, so a load that did a blocking open would hang the test
    // and not merely fail it.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    k.load(dir, log);
    EXPECT_TRUE(k.is(action::throttle, SDLK_UP)) << "the defaults stay";
    ASSERT_EQ(log.count_errors(), 1);
    EXPECT_NE(log.captured().back().text.find(file.string() + " (not a regular file)"),
              std::string::npos)
        << log.captured().back().text;
}

} // namespace
