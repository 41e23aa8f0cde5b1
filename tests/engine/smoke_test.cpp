/*
 * A world without any objects must run one frame and return true.
 */
#include "engine/world.hpp"
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>

TEST(EngineSmoke, RunsAnEmptyFrame) {
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    EXPECT_TRUE(w.run_frame());
}
