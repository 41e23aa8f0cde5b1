/*
 * Checks the services a world gets from its platform: opening web addresses, random numbers, the
 * quality level and the default data directory. In a headless run nothing visible happens when an
 * address is opened, so those tests read the return value, the last address and the log. The
 * directory test changes the environment of the whole process and therefore puts it back through a
 * guard object.
 */
#include "engine/data_dir.hpp"
#include "engine/world.hpp"
#include "engine/world_fixture.hpp"
#include "support/case_name.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

using engine_test::WorldTest;

class OpenUrlRefused : public WorldTest, public testing::WithParamInterface<const char*> {};

TEST_P(OpenUrlRefused, IsLoggedAsAnErrorAndNothingOpens) {
    const std::string url = GetParam();
    EXPECT_FALSE(w_.platform().open_url(url));
    EXPECT_EQ(w_.platform().last_opened_url(), "");
    // The message must hold the address exactly as given and appear once, at error level.
    EXPECT_EQ(w_.log().count("Refused to open \"" + url +
                                 "\": only http, https and market addresses are opened",
                             engine::log_level::error),
              1);
}

// Besides other schemes the rows hold near misses: an allowed scheme with nothing after it, a
// blank or line break inside, market without its slashes, one letter too many, and a leading
// blank. Comparing only the first letters with "http" would let several of them through.
INSTANTIATE_TEST_SUITE_P(Addresses, OpenUrlRefused,
                         testing::Values("file:///etc/passwd", "javascript:alert(1)", "; rm -rf ~",
                                         "$(reboot)", "ftp://example.com/x", "http://",
                                         "https://example.com/a b", "http://x\n; rm -rf ~",
                                         "mailto:someone@example.com", "market:details",
                                         "HTTPX://example.com", " https://example.com"),
                         test_support::named_by_text{});

TEST_F(WorldTest, OpenUrlInAHeadlessRunOnlyLogsTheAddress) {
    struct row {
        const char* url;
    };
    for (const row r : {row{"https://play.google.com/store/apps/details?id=com.velmaro.drift"},
                        row{"http://example.com"}, row{"market://details?id=com.velmaro.drift"}}) {
        EXPECT_TRUE(w_.platform().open_url(r.url)) << r.url;
        EXPECT_EQ(w_.platform().last_opened_url(), r.url);
        EXPECT_EQ(w_.log().count(std::string("Open address ") + r.url, engine::log_level::message),
                  1);
    }
    EXPECT_EQ(w_.log().count_errors(), 0);
}

TEST_F(WorldTest, RandomRangeIsSeededUniformAndExcludesTheTop) {
    // Built without a seed, this world must give the same numbers as the fixture's. Each world is
    // asked once per round, so the sequences stay in step.
    engine::world same({.data_dir = dir_, .echo_log = false});
    engine::world other({.data_dir = dir_, .seed = 1, .echo_log = false});
    std::vector<int> counts(4);
    bool differs = false;
    for (int i = 0; i < 4000; ++i) {
        const int v = w_.platform().random_range(2, 6);
        // The ASSERTs leave the test at once on a value out of range, which keeps the index v - 2
        // below within 0 to 3.
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6);
        ++counts[v - 2];
        EXPECT_EQ(same.platform().random_range(2, 6), v);
        differs = differs || other.platform().random_range(2, 6) != v;
    }
    EXPECT_TRUE(differs);
    for (int c : counts) {
        // 4000 draws over four values average 1000 each, with a spread of about 27, so 850 leaves
        // ample room. The seed is fixed, so the outcome does not vary from run to run.
        EXPECT_GT(c, 850);
    }
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(w_.platform().random_range(3, 3), 3);
    EXPECT_EQ(w_.platform().random_range(3, 1), 3);
}

TEST_F(WorldTest, QualityLevelIsClampedToTheSixPresets) {
    struct row {
        int asked;
        int got;
    };
    for (const row r : {row{0, 0}, row{5, 5}, row{3, 3}, row{-1, 0}, row{6, 5}, row{99, 5}}) {
        w_.platform().set_quality_level(r.asked);
        EXPECT_EQ(w_.platform().quality_level(), r.got) << r.asked;
    }
}

// Restores an environment variable when the test ends.
class saved_env {
public:
    explicit saved_env(const char* name) : name_(name) {
        // The text is copied because the pointer from getenv may become invalid once the variable
        // is set again.
        if (const char* v = std::getenv(name)) {
            value_ = v;
        }
    }
    // A copy would restore the variable a second time, at a moment of its own.
    saved_env(const saved_env&) = delete;
    saved_env& operator=(const saved_env&) = delete;
    ~saved_env() {
        if (value_) {
            ::setenv(name_, value_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the literals used below do.
    const char* name_;
    // Holds nothing when the variable was not set, in which case the destructor removes it.
    std::optional<std::string> value_;
};

TEST(DataDir, FollowsXdgDataHomeElseTheHomeDirectory) {
    // Both guards have to be made before the first setenv, or they would save the test's own
    // values. They restore on any way out of the test.
    const saved_env xdg("XDG_DATA_HOME");
    const saved_env home("HOME");
    ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    ::setenv("HOME", "/home/player", 1);
    // With both variables set, XDG_DATA_HOME wins and the name is appended directly, without
    // .local/share.
    EXPECT_EQ(engine::default_data_dir("racer"), std::filesystem::path("/tmp/xdg/racer"));
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(engine::default_data_dir("racer"),
              std::filesystem::path("/home/player/.local/share/racer"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::default_data_dir("racer"),
              std::filesystem::path("/home/player/.local/share/racer"));
    ::unsetenv("HOME");
    // With neither variable left, the directory falls back to a dotted name in the current
    // directory.
    EXPECT_EQ(engine::default_data_dir("racer"), std::filesystem::current_path() / ".racer");
}

} // namespace
