/*
 * Checks that preferences written by one world are read back by another started on the same data
 * directory. The fixture's world w_ is already running when a test body begins, and a world reads
 * preferences.txt as it starts, so each test that looks at stored values builds a further world on
 * dir_. Tests either set values through a world and flush them, or put raw text in the file first.
 * The error count in the new world's log then tells whether the reader accepted every line.
 */
#include "engine/world.hpp"
#include "engine/world_fixture.hpp"
#include "support/case_name.hpp"

#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <sys/stat.h>

namespace {

using engine_test::WorldTest;
namespace fs = std::filesystem;

class Preferences : public WorldTest {
protected:
    fs::path file() const { return dir_ / "preferences.txt"; }

    // Binary mode keeps carriage returns and control bytes exactly as given. The stream is a
    // temporary, closed at the end of the statement, so a world built on the next line sees the
    // whole text.
    void write_file(const std::string& text) const {
        std::ofstream(file(), std::ios::binary) << text;
    }
};

TEST_F(Preferences, FlushedValuesSurviveARestart) {
    auto& p = w_.preferences();
    p.set_int("SFX", 1);
    p.set_int("BackgroundSound", 0);
    // The lowest int is spelled as a subtraction because 2147483648 does not fit an int, so it
    // cannot be negated as an int literal.
    p.set_int("negative", -2147483647 - 1);
    p.set_float("volume", 0.1f);
    // The smallest positive float, about 1.4e-45: written with a fixed number of decimals it would
    // come back as zero.
    p.set_float("tiny", std::numeric_limits<float>::denorm_min());
    // A tab parts key from value and a newline ends an entry, so these characters must be escaped
    // in the file, and so must the backslash that starts an escape.
    p.set_string("name", "tab\there, line\nbreak, back\\slash and ünïcode");
    p.set_string("empty", "");
    // The reader also takes lines ending in carriage return and line feed, so a value's own last
    // carriage return must not be mistaken for part of the line ending.
    p.set_string("carriage return", "ends in one\r");
    p.flush();

    engine::world again({.data_dir = dir_, .echo_log = false});
    auto& q = again.preferences();
    EXPECT_EQ(q.get_int("SFX"), 1);
    // The fallback differs from the stored 0, so a lost key cannot pass for a stored zero.
    EXPECT_EQ(q.get_int("BackgroundSound", 7), 0);
    EXPECT_EQ(q.get_int("negative"), -2147483647 - 1);
    EXPECT_EQ(q.get_float("volume"), 0.1f);
    EXPECT_EQ(q.get_float("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(q.get_string("name"), "tab\there, line\nbreak, back\\slash and ünïcode");
    EXPECT_TRUE(q.has_key("empty"));
    EXPECT_EQ(q.get_string("carriage return"), "ends in one\r");
    EXPECT_EQ(again.log().count_errors(), 0);
}

TEST_F(Preferences, UnflushedChangesAndDeletedKeysDoNotSurvive) {
    auto& p = w_.preferences();
    p.set_int("kept", 1);
    p.set_int("deleted", 2);
    p.flush();
    p.delete_key("deleted");
    // Despite its name this key does reach the file, through the second flush; only "later" is set
    // after the last one.
    p.set_int("unflushed", 3);
    p.flush();
    // w_ is still alive when the next world reads the file, so this shows that setting a value
    // does not write it by itself.
    p.set_int("later", 4);

    engine::world again({.data_dir = dir_, .echo_log = false});
    EXPECT_EQ(again.preferences().get_int("kept"), 1);
    EXPECT_FALSE(again.preferences().has_key("deleted"));
    EXPECT_EQ(again.preferences().get_int("unflushed"), 3);
    EXPECT_FALSE(again.preferences().has_key("later"));
}

TEST_F(Preferences, MissingKeysAndOtherTypesGiveTheFallback) {
    auto& p = w_.preferences();
    p.set_float("f", 2.5f);
    // A stored 2.5 is not converted to 2: asking for another type counts as a missing key.
    EXPECT_EQ(p.get_int("f", 9), 9);
    EXPECT_EQ(p.get_string("f", "x"), "x");
    EXPECT_EQ(p.get_int("absent", 5), 5);
    EXPECT_EQ(p.get_float("absent"), 0.0f);
}

// A float of any value must not make the whole file unreadable on the next start.
TEST_F(Preferences, EveryFloatValueReadsBack) {
    const float values[] = {std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::max(), -0.0f, 1e-30f};
    // Built by appending: GCC 12's -O2 bounds check misreads a literal joined to a temporary.
    const auto key = [](std::size_t i) {
        std::string k = "f";
        k.append(std::to_string(i));
        return k;
    };
    auto& p = w_.preferences();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        p.set_float(key(i), values[i]);
    }
    // Kept out of the array because NaN never equals itself, so the equality check in the loop
    // would fail; it is tested with isnan instead.
    p.set_float("nan", std::numeric_limits<float>::quiet_NaN());
    p.set_int("other", 42);
    p.flush();

    engine::world again({.data_dir = dir_, .echo_log = false});
    auto& q = again.preferences();
    EXPECT_EQ(again.log().count_errors(), 0);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(q.get_float(key(i), 7), values[i]) << values[i];
    }
    EXPECT_TRUE(std::isnan(q.get_float("nan")));
    EXPECT_EQ(q.get_int("other"), 42);
}

struct damaged_file {
    const char* what;
    const char* text;
    int bad_line;
};

class DamagedPreferences : public Preferences, public testing::WithParamInterface<damaged_file> {};

// One damaged line costs that line only: the good ones around it are read, and the file as it
// was is kept beside the rewritten one.
TEST_P(DamagedPreferences, KeepTheGoodLinesAndNameTheDamagedOne) {
    const std::string text = std::string("i Music\t3\n") + GetParam().text + "s Name\tDrifter\n";
    write_file(text);
    engine::world again({.data_dir = dir_, .echo_log = false});
    auto& q = again.preferences();
    EXPECT_EQ(q.get_int("Music"), 3);
    EXPECT_EQ(q.get_string("Name"), "Drifter");
    // A damaged line leaves no partial value: "1.5x" is not read as 1.5.
    EXPECT_FALSE(q.has_key("SFX"));
    const int line = GetParam().bad_line + 1;
    EXPECT_EQ(again.log().count("Preferences file " + file().string() + " is damaged at line " +
                                    std::to_string(line) + "; the line is skipped",
                                engine::log_level::error),
              1);
    // Together with the exact message above, this rules out any second error, such as one for the
    // good lines around the damage.
    EXPECT_EQ(again.log().count_errors(), 1);

    // The flush after a change rewrites the file. The damaged text must then be in the .bad file
    // byte for byte, while the good entries carry over to the new one.
    q.set_int("SFX", 0);
    q.flush();
    std::ifstream kept(dir_ / "preferences.txt.bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
    engine::world third({.data_dir = dir_, .echo_log = false});
    EXPECT_EQ(third.preferences().get_int("SFX", 1), 0);
    EXPECT_EQ(third.preferences().get_int("Music"), 3);
    EXPECT_EQ(third.log().count_errors(), 0);
}

// Each text holds exactly one damaged line and ends in a newline, so that the good line appended
// after it stays separate. 99999999999 is damaged because it exceeds the largest int, 2147483647.
INSTANTIATE_TEST_SUITE_P(Files, DamagedPreferences,
                         testing::Values(damaged_file{"no entry", "garbage\n", 1},
                                         damaged_file{"a word for an int", "i SFX\tone\n", 1},
                                         damaged_file{"an int too big on line 2",
                                                      "i Volume\t1\ni SFX\t99999999999\n", 2},
                                         damaged_file{"a float with a tail", "f SFX\t1.5x\n", 1},
                                         damaged_file{"an unknown escape",
                                                      "s SFX\tbad \\q escape\n", 1},
                                         damaged_file{"an unknown type", "x SFX\t1\n", 1},
                                         damaged_file{"an empty key", "i \t1\n", 1},
                                         damaged_file{"no tab before the value", "i SFX 1\n", 1},
                                         damaged_file{"control bytes", "\x01\x02\xff\n", 1},
                                         damaged_file{"an empty int", "i SFX\t\n", 1}),
                         test_support::named_by<&damaged_file::what>{});

TEST_F(Preferences, ALineEndingInCarriageReturnAndLineFeedReads) {
    write_file("i SFX\t1\r\nf Volume\t0.5\r\ns Name\tDrifter\r\n");
    engine::world again({.data_dir = dir_, .echo_log = false});
    EXPECT_EQ(again.preferences().get_int("SFX"), 1);
    EXPECT_EQ(again.preferences().get_float("Volume"), 0.5f);
    EXPECT_EQ(again.preferences().get_string("Name"), "Drifter");
    EXPECT_EQ(again.log().count_errors(), 0);
}

// A file far larger than any preferences file, or a FIFO, is not read (a FIFO would hold up
// the start for ever) and is kept beside the new file rather than lost to it.
TEST_F(Preferences, AFileThatCannotBeReadIsKeptAsideAtTheFlush) {
    struct unreadable_case {
        const char* what;
        std::function<void()> make;
    };
    // 2 << 20 is 2097152 characters, or 2 MiB. The lambdas return nothing, which ASSERT_EQ needs
    // in the function that holds it.
    const unreadable_case cases[] = {
        {"too large", [this] { write_file(std::string(2 << 20, 'x')); }},
        {"a FIFO", [this] { ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0); }},
    };
    for (const unreadable_case& c : cases) {
        // The previous case left a new preferences.txt and a .bad file: mkfifo fails on a path
        // that exists, and an old .bad file could satisfy the check below.
        fs::remove_all(file());
        fs::remove_all(dir_ / "preferences.txt.bad");
        c.make();
        // Taken before the world starts, and without opening the file, which could block on a
        // FIFO. The same type under the .bad name later shows that the FIFO itself was kept.
        const fs::file_type type = fs::symlink_status(file()).type();
        engine::world again({.data_dir = dir_, .echo_log = false});
        EXPECT_EQ(again.log().count_errors(), 1) << c.what;
        EXPECT_NE(again.log().captured().back().text.find("cannot be read"), std::string::npos)
            << again.log().captured().back().text;
        again.preferences().set_int("SFX", 1);
        again.preferences().flush();
        EXPECT_EQ(fs::symlink_status(dir_ / "preferences.txt.bad").type(), type) << c.what;
        engine::world third({.data_dir = dir_, .echo_log = false});
        EXPECT_EQ(third.preferences().get_int("SFX"), 1) << c.what;
    }
}

TEST_F(Preferences, FlushReplacesTheFileLeavingNoTemporaryBehind) {
    auto& p = w_.preferences();
    p.set_int("SFX", 1);
    p.flush();
    p.set_int("SFX", 0);
    p.flush();
    // Counts whatever the directory holds, so a leftover temporary or a needless .bad file fails
    // the test.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "preferences.txt");
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(Preferences, FlushCreatesAMissingDataDirectory) {
    // Two levels are missing, so the flush has to create the parent as well.
    const fs::path nested = dir_ / "not" / "yet";
    engine::world fresh({.data_dir = nested, .echo_log = false});
    fresh.preferences().set_int("SFX", 1);
    fresh.preferences().flush();
    EXPECT_TRUE(fs::exists(nested / "preferences.txt"));
    EXPECT_EQ(fresh.log().count_errors(), 0);
}

} // namespace
