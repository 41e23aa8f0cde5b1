#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace test_support {

// An empty data directory of its own for the running test (a fresh install). It is removed when
// the test ends; a second call within the same test empties it again.
std::filesystem::path scratch_dir();

// The listener that removes each test's scratch directory; the suite's main installs it.
std::unique_ptr<::testing::TestEventListener> scratch_dir_cleanup();

} // namespace test_support
