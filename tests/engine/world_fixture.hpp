#pragma once

#include "engine/world.hpp"
#include "support/scratch_dir.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace engine_test {

// A headless world with a private data directory; frames are stepped by the test.
class WorldTest : public testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            w_.run_frame();
        }
    }

    std::vector<std::string> take() { return std::exchange(journal_, {}); }

    std::filesystem::path dir_ = test_support::scratch_dir();
    // Declared before the world, so components writing to it while the world is torn down
    // still find it.
    std::vector<std::string> journal_;
    engine::world w_{{.data_dir = dir_, .echo_log = false}};
};

// Writes every lifecycle call of its object into a shared journal as "object.hook".
class recorder : public engine::component {
public:
    explicit recorder(std::vector<std::string>& journal) : journal_(&journal) {}

    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }

protected:
    void note(const char* hook) { journal_->push_back(object().name() + "." + hook); }

private:
    std::vector<std::string>* journal_;
};

} // namespace engine_test
