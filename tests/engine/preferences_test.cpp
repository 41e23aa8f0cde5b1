#include "engine/world.hpp"
#include "engine/world_fixture.hpp"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine_test::world_test;
namespace fs = std::filesystem;

class preferences : public world_test {
protected:
    fs::path file() const { return dir_ / "preferences.txt"; }

    void write_file(const std::string& text) const {
        std::ofstream(file(), std::ios::binary) << text;
    }
};

TEST_F(preferences, FlushedValuesSurviveARestart) {
    auto& p = w_.preferences();
    p.set_int("SFX", 1);
    p.set_int("BackgroundSound", 0);
    p.set_int("negative", -2147483647 - 1);
    p.set_float("volume", 0.1f);
    p.set_float("tiny", std::numeric_limits<float>::denorm_min());
    p.set_string("name", "tab\there, line\nbreak, back\\slash and ünïcode");
    p.set_string("empty", "");
    p.flush();

    engine::world again({.data_dir = dir_, .echo_log = false});
    auto& q = again.preferences();
    EXPECT_EQ(q.get_int("SFX"), 1);
    EXPECT_EQ(q.get_int("BackgroundSound", 7), 0);
    EXPECT_EQ(q.get_int("negative"), -2147483647 - 1);
    EXPECT_EQ(q.get_float("volume"), 0.1f);
    EXPECT_EQ(q.get_float("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(q.get_string("name"), "tab\there, line\nbreak, back\\slash and ünïcode");
    EXPECT_TRUE(q.has_key("empty"));
    EXPECT_EQ(again.log().count_errors(), 0);
}

TEST_F(preferences, UnflushedChangesAndDeletedKeysDoNotSurvive) {
    auto& p = w_.preferences();
    p.set_int("kept", 1);
    p.set_int("deleted", 2);
    p.flush();
    p.delete_key("deleted");
    p.set_int("unflushed", 3);
    p.flush();
    p.set_int("later", 4);

    engine::world again({.data_dir = dir_, .echo_log = false});
    EXPECT_EQ(again.preferences().get_int("kept"), 1);
    EXPECT_FALSE(again.preferences().has_key("deleted"));
    EXPECT_EQ(again.preferences().get_int("unflushed"), 3);
    EXPECT_FALSE(again.preferences().has_key("later"));
}

TEST_F(preferences, MissingKeysAndOtherTypesGiveTheFallback) {
    auto& p = w_.preferences();
    p.set_float("f", 2.5f);
    EXPECT_EQ(p.get_int("f", 9), 9);
    EXPECT_EQ(p.get_string("f", "x"), "x");
    EXPECT_EQ(p.get_int("absent", 5), 5);
    EXPECT_EQ(p.get_float("absent"), 0.0f);
}

// A float of any value must not make the whole file unreadable on the next start.
TEST_F(preferences, EveryFloatValueReadsBack) {
    const float values[] = {std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::max(), -0.0f, 1e-30f};
    auto& p = w_.preferences();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        p.set_float("f" + std::to_string(i), values[i]);
    }
    p.set_float("nan", std::numeric_limits<float>::quiet_NaN());
    p.set_int("other", 42);
    p.flush();

    engine::world again({.data_dir = dir_, .echo_log = false});
    auto& q = again.preferences();
    EXPECT_EQ(again.log().count_errors(), 0);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(q.get_float("f" + std::to_string(i), 7), values[i]) << values[i];
    }
    EXPECT_TRUE(std::isnan(q.get_float("nan")));
    EXPECT_EQ(q.get_int("other"), 42);
}

class damaged_preferences : public preferences,
                            public testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(damaged_preferences, ReadAsDefaultsWithAnErrorNamingFileAndLine) {
    write_file(GetParam().first);
    engine::world again({.data_dir = dir_, .echo_log = false});
    auto& q = again.preferences();
    EXPECT_FALSE(q.has_key("SFX"));
    EXPECT_EQ(q.get_int("SFX", 1), 1);
    EXPECT_EQ(again.log().count("Preferences file " + file().string() + " is damaged at line " +
                                    std::to_string(GetParam().second) + "; using defaults",
                                engine::log_level::error),
              1);

    // The next flush replaces the damaged file with a sound one.
    q.set_int("SFX", 0);
    q.flush();
    engine::world third({.data_dir = dir_, .echo_log = false});
    EXPECT_EQ(third.preferences().get_int("SFX", 1), 0);
    EXPECT_EQ(third.log().count_errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, damaged_preferences,
    testing::Values(std::pair{"i SFX\t1\ngarbage\n", 2}, std::pair{"i SFX\tone\n", 1},
                    std::pair{"i SFX\t1\ni Music\t99999999999\n", 2}, std::pair{"f SFX\t1.5x\n", 1},
                    std::pair{"s SFX\tbad \\q escape\n", 1}, std::pair{"x SFX\t1\n", 1},
                    std::pair{"i \t1\n", 1}, std::pair{"i SFX 1\n", 1},
                    std::pair{"\x01\x02\xff\n", 1}));

TEST_F(preferences, FlushReplacesTheFileLeavingNoTemporaryBehind) {
    auto& p = w_.preferences();
    p.set_int("SFX", 1);
    p.flush();
    p.set_int("SFX", 0);
    p.flush();
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "preferences.txt");
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(preferences, FlushCreatesAMissingDataDirectory) {
    const fs::path nested = dir_ / "not" / "yet";
    engine::world fresh({.data_dir = nested, .echo_log = false});
    fresh.preferences().set_int("SFX", 1);
    fresh.preferences().flush();
    EXPECT_TRUE(fs::exists(nested / "preferences.txt"));
    EXPECT_EQ(fresh.log().count_errors(), 0);
}

} // namespace
