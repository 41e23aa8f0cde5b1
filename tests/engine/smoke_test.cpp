#include "engine/world.hpp"

#include <gtest/gtest.h>

TEST(EngineSmoke, RunsAnEmptyFrame) {
    engine::world w({.data_dir = ::testing::TempDir(), .echo_log = false});
    EXPECT_TRUE(w.run_frame());
}
