#include "engine/world.hpp"

#include <gtest/gtest.h>

TEST(EngineSmoke, RunsAnEmptyFrame) {
    engine::world w({::testing::TempDir(), true, 0, false});
    EXPECT_TRUE(w.run_frame());
}
