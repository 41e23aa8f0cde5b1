#include "support/scratch_dir.hpp"

#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace test_support {
namespace {

// One folder per test process, so suites run in parallel by ctest never share one.
std::filesystem::path process_root() {
    return std::filesystem::temp_directory_path() / ("velmaro_" + std::to_string(::getpid()));
}

std::filesystem::path dir_of(const ::testing::TestInfo& test) {
    std::string name = std::string(test.test_suite_name()) + "_" + test.name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return process_root() / name;
}

void remove_quietly(const std::filesystem::path& dir) {
    std::error_code failed;
    std::filesystem::remove_all(dir, failed);
    if (failed) {
        std::cerr << "scratch directory " << dir << " left behind: " << failed.message() << '\n';
    }
}

// Runs after the test's fixture is destroyed, so worlds that save while closing are done.
class scratch_dir_remover : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override { remove_quietly(dir_of(test)); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { remove_quietly(process_root()); }
};

} // namespace

std::filesystem::path scratch_dir() {
    const auto dir = dir_of(*::testing::UnitTest::GetInstance()->current_test_info());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::unique_ptr<::testing::TestEventListener> scratch_dir_cleanup() {
    return std::make_unique<scratch_dir_remover>();
}

} // namespace test_support
