#include "engine/backend/sdl/key_bindings.hpp"

#include <fstream>
#include <gtest/gtest.h>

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
    const auto dir = std::filesystem::path(::testing::TempDir()) / "key_bindings_test";
    std::filesystem::create_directories(dir);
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
    EXPECT_TRUE(k.is(action::handbrake, SDLK_LSHIFT));
    EXPECT_TRUE(k.is(action::brake, SDLK_DOWN)) << "a bad key keeps the default";
    EXPECT_TRUE(k.is(action::camera, SDLK_c));
    EXPECT_EQ(log.count_errors(), 3);
    const std::string file = (dir / engine::sdl::key_bindings_file).string();
    EXPECT_EQ(log.count(file + " line 4 (\"brake=NoSuchKey\"): unknown key \"NoSuchKey\""), 1);
    EXPECT_EQ(log.count(file + " line 5 (\"fly=F\"): unknown action \"fly\""), 1);
    EXPECT_EQ(log.count(file + " line 6 (\"camera\"): expected action=KeyName"), 1);
}

} // namespace
