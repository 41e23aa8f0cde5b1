/*
 * Writes leaderboard files by hand, opens them with leaderboard_file and checks the entries, the
 * log and what is on disk after a submit. A file is a header line and then lines of board, name
 * and score separated by tabs. Opening one changes nothing on disk; the first submit rewrites it
 * and, if it had not read whole, keeps the old bytes under another name.
 */
#include "engine/files.hpp"
#include "engine/log.hpp"
#include "sdk/leaderboard_file.hpp"
#include "support/scratch_dir.hpp"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using sdk::leaderboard_entry;
using testing::ElementsAre;

// Binary, so line endings compare byte for byte.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LeaderboardFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::scratch_dir();
        log_.set_echo(false);
    }
    fs::path path() const { return dir_ / sdk::leaderboard_file_name; }
    void write(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }

    fs::path dir_;
    engine::log log_;
};

TEST_F(LeaderboardFileTest, LinesEndingInCarriageReturnAndLineFeedRead) {
    write("velmaro leaderboards 1\r\nboard\tAna\t70\r\nboard\tBo\t90\r\n");
    sdk::leaderboard_file file(path(), log_);
    // Entries come highest score first: Bo's 90 leads although the file lists Ana's 70 before it.
    EXPECT_THAT(file.entries("board"),
                ElementsAre(leaderboard_entry{"Bo", 90}, leaderboard_entry{"Ana", 70}));
    EXPECT_EQ(log_.count_errors(), 0);
    EXPECT_TRUE(file.submit("board", "Cy", 10));
    EXPECT_FALSE(fs::exists(dir_ / "leaderboards.txt.bad")) << "nothing was lost to keep";
}

// A file that did not read whole is kept beside the one the next submit writes.
TEST_F(LeaderboardFileTest, AFileThatDidNotReadWholeIsKeptAsBadBeforeItIsRewritten) {
    struct partial_case {
        const char* what;
        std::string text;
        std::vector<leaderboard_entry> read;
    };
    std::string too_large = "velmaro leaderboards 1\n";
    // 2 MiB of filler behind a valid header, so size is the reason it is refused.
    too_large.append(std::size_t{2} << 20, 'x');
    const partial_case cases[] = {
        {"wrong header", "velmaro leaderboards 2\nboard\tAna\t70\n", {}},
        {"damaged line",
         "velmaro leaderboards 1\nboard\tAna\t70\nboard\tBo\tlots\n",
         {{"Ana", 70}}},
        {"too large", too_large, {}},
    };
    // The cases share one folder, so the kept copies add up and case i expects copy number i. A
    // new case has to leave exactly one copy.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const partial_case& c = cases[i];
        write(c.text);
        sdk::leaderboard_file file(path(), log_);
        EXPECT_EQ(file.entries("board"), c.read) << c.what;
        EXPECT_EQ(read_text(path()), c.text) << c.what << ": untouched until a submit";
        EXPECT_TRUE(file.submit("board", "Cy", 100)) << c.what;
        EXPECT_EQ(read_text(engine::kept_copy_path(path(), static_cast<int>(i))), c.text) << c.what;
        // The file was rewritten by the first submit, so the second has nothing more to keep.
        EXPECT_TRUE(file.submit("board", "Cy", 200)) << c.what;
        EXPECT_FALSE(fs::exists(engine::kept_copy_path(path(), static_cast<int>(i) + 1)))
            << c.what << ": kept once";
        // Opened anew, to read the score from disk and not from memory.
        sdk::leaderboard_file again(path(), log_);
        EXPECT_EQ(again.entries("board").front(), (leaderboard_entry{"Cy", 200})) << c.what;
    }
}

} // namespace
