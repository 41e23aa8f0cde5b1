#pragma once

#include "server/store.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace server_test {

// A store of one kind, empty, for the rules every store keeps (store_rules_test.cpp); each
// database's test file instantiates them with its own.
struct store_maker {
    std::string name;
    std::function<std::unique_ptr<server::score_store>()> make;
};

inline void PrintTo(const store_maker& maker, std::ostream* out) {
    *out << maker.name;
}

class StoreRules : public ::testing::TestWithParam<store_maker> {
protected:
    void SetUp() override { store_ = GetParam().make(); }

    std::int64_t player(const std::string& name) {
        return *store_->add_player(name, name, "hash-of-" + name);
    }
    std::int64_t submit(std::int64_t who, const std::string& level = "Level0") {
        return store_->add_run({who, level, "id", 0, 10, {1, 0, 3}, 0});
    }
    // Claims the next pending run and settles it with a verified drift total.
    std::int64_t verify_next(std::int32_t total) {
        const auto run = store_->claim(100, 60);
        EXPECT_TRUE(run.has_value());
        EXPECT_TRUE(store_->settle(run->id, {true, "", -std::int64_t{total}}, 101));
        return run->id;
    }

    std::unique_ptr<server::score_store> store_;
};

} // namespace server_test
