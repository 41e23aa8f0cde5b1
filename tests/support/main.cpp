/*
 * Runs the tests with the scratch directory listener appended, which googletest then owns.
 */
#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(
        test_support::scratch_dir_cleanup().release());
    return RUN_ALL_TESTS();
}
