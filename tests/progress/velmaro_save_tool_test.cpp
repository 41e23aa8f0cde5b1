/*
 * Runs the built velmaro-save program through the shell and compares its exit code, standard
 * output and standard error with what is expected. Each test gets a scratch directory, writes or
 * picks its save files, and hands a command line to run, which brings back a tool_result. In these
 * tests 0 means the file was accepted, 1 that it was refused and 2 that the command line was
 * wrong.
 */
#include "engine/files.hpp"
#include "game/progress/nrbf_writer.hpp"
#include "progress/save_streams.hpp"
#include "support/scratch_dir.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmaro {
namespace {

namespace fs = std::filesystem;

struct tool_result {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string read_text(const fs::path& path) {
    const auto bytes = test::read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

class VelmaroSaveToolTest : public testing::Test {
protected:
    void SetUp() override {
        tool_ = fs::path(VELMARO_BINARY_DIR) / "app" / "velmaro-save";
        if (!fs::exists(tool_)) {
            // FAIL returns from SetUp at once, and googletest then skips the test body, so run is
            // not reached without the tool.
            FAIL() << tool_ << " not built";
        }
        dir_ = test_support::scratch_dir();
    }

    tool_result run(const std::string& arguments) const {
        // Each run overwrites these two files, so their text is copied into the result before
        // returning.
        const fs::path out = dir_ / "out.txt";
        const fs::path err = dir_ / "err.txt";
        const std::string command =
            tool_.string() + " " + arguments + " >" + out.string() + " 2>" + err.string();
        // The shell splits the arguments at spaces. system returns a wait status, which
        // WEXITSTATUS can read only after a normal exit; otherwise the code is -1.
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(out), read_text(err)};
    }

    fs::path tool_;
    fs::path dir_;
};

TEST_F(VelmaroSaveToolTest, ShowPrintsTheFixturesAsTheirJson) {
    for (const char* name : {"first_start", "five_cars", "reordered"}) {
        const fs::path dat = test::save_fixture(std::string(name) + ".dat");
        if (!fs::exists(dat)) {
            FAIL() << "fixture " << dat << " missing";
        }
        const tool_result result = run("show " + dat.string());
        EXPECT_EQ(result.exit_code, 0) << result.err;
        // Line ends at the close of the JSON file do not matter, but the tool must print exactly
        // one.
        EXPECT_EQ(result.out,
                  trimmed(read_text(test::save_fixture(std::string(name) + ".json"))) + "\n");
    }
}

TEST_F(VelmaroSaveToolTest, CheckAcceptsAGameSaveAndNamesTheFaultOfADamagedOne) {
    const fs::path good = dir_ / "Velmaro.dat";
    auto bytes = encode_player_data(test::first_start_record());
    engine::write_file_atomically(good, bytes);
    const tool_result ok = run("check " + good.string());
    EXPECT_EQ(ok.exit_code, 0);
    EXPECT_EQ(ok.out, "ok\n");

    const fs::path cut = dir_ / "cut.dat";
    // The start of the stream stays intact, so the fault shows up partway and the message can name
    // an offset.
    bytes.resize(100);
    engine::write_file_atomically(cut, bytes);
    const tool_result bad = run("check " + cut.string());
    EXPECT_EQ(bad.exit_code, 1);
    // rfind from position 0 can match only at the start, so this tests that the message begins
    // with the path.
    EXPECT_EQ(bad.err.rfind(cut.string() + ": ", 0), 0u) << bad.err;
    EXPECT_NE(bad.err.find("at offset"), std::string::npos) << bad.err;

    const tool_result missing = run("check " + (dir_ / "none.dat").string());
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << missing.err;
}

TEST_F(VelmaroSaveToolTest, CheckNamesAValueTheGameWouldReset) {
    const fs::path save = dir_ / "Velmaro.dat";
    player_data record = test::first_start_record();
    // Two faults in one record: both must be reported, in this order, and "ok" must not be
    // printed.
    record.C_P = 1000000;
    record.t_C = -3;
    engine::write_file_atomically(save, encode_player_data(record));
    const tool_result result = run("check " + save.string());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, save.string() + ": C_P is 1000000, outside 0..5; reset to 0\n" +
                              save.string() + ": t_C is -3, below 0; reset to 0\n");
}

TEST_F(VelmaroSaveToolTest, CheckNamesTheCopiesKeptBesideTheFile) {
    const fs::path save = dir_ / "Velmaro.dat";
    engine::write_file_atomically(save, encode_player_data(test::first_start_record()));
    // These copies hold no valid save, yet the check still passes: they are named without changing
    // the verdict.
    engine::write_file_atomically(dir_ / "Velmaro.dat.bad", std::string_view("x"));
    engine::write_file_atomically(dir_ / "Velmaro.dat.bad.1", std::string_view("y"));
    const tool_result result = run("check " + save.string());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out,
              "ok\n" + save.string() + ".bad: kept by the game when a file here did not load\n" +
                  save.string() + ".bad.1: kept by the game when a file here did not load\n");
}

// A FIFO in place of the file is refused instead of waited on.
TEST_F(VelmaroSaveToolTest, CheckRefusesAFifo) {
    const fs::path fifo = dir_ / "Velmaro.dat";
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // tool that waited would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const tool_result result = run("check " + fifo.string());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
}

TEST_F(VelmaroSaveToolTest, BadUsageExitsWithTwo) {
    // An unknown command must give 2 whether or not x.dat exists, unlike a missing file after
    // check, which gives 1.
    for (const char* arguments : {"", "show", "dump x.dat", "check a b"}) {
        const tool_result result = run(arguments);
        EXPECT_EQ(result.exit_code, 2) << arguments;
        EXPECT_NE(result.err.find("usage: velmaro-save"), std::string::npos) << arguments;
    }
}

} // namespace
} // namespace velmaro
