#include "support/scratch_dir.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(ScratchDir, IsEmptiedOnEachCallAndNamedAfterItsTest) {
    const fs::path dir = test_support::scratch_dir();
    EXPECT_NE(dir.filename().string().find("IsEmptiedOnEachCallAndNamedAfterItsTest"),
              std::string::npos)
        << dir;
    std::ofstream(dir / "left.txt") << "from before";
    EXPECT_EQ(test_support::scratch_dir(), dir);
    EXPECT_TRUE(fs::is_empty(dir));
}

// The suite's listener removes the directory, with whatever the test left in it, once the test
// is over; here it is handed this test's end by hand.
TEST(ScratchDir, IsRemovedWithItsContentsWhenTheTestEnds) {
    const fs::path dir = test_support::scratch_dir();
    fs::create_directories(dir / "save" / "deep");
    std::ofstream(dir / "save" / "deep" / "Velmaro.dat") << "data";
    const auto cleanup = test_support::scratch_dir_cleanup();
    cleanup->OnTestEnd(*::testing::UnitTest::GetInstance()->current_test_info());
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(fs::exists(dir.parent_path())) << "other tests' directories stay";
}

} // namespace
