#include "engine/world_fixture.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct run_result {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Runs the built game executable headless, with a data directory of the test's own.
class velmaro_cli : public testing::Test {
protected:
    void SetUp() override {
        game_ = fs::path(VELMARO_BINARY_DIR) / "app" / "velmaro";
        ASSERT_TRUE(fs::exists(game_)) << game_ << " not built";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write_script(const std::string& text) const {
        const fs::path file = dir_ / "smoke.txt";
        std::ofstream(file) << text;
        return file;
    }

    run_result run(const std::string& arguments) const {
        const fs::path out = dir_ / "out.txt";
        const fs::path err = dir_ / "err.txt";
        const std::string command = game_.string() + " --data-dir " + (dir_ / "data").string() +
                                    " " + arguments + " >" + out.string() + " 2>" + err.string() +
                                    " </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(out), read_text(err)};
    }

    fs::path game_;
    fs::path dir_ = engine_test::fresh_data_dir();
};

TEST_F(velmaro_cli, HeadlessFrameLimitExitsZero) {
    const run_result r = run("--headless --frames 10");
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(velmaro_cli, ScriptWithWaitAndQuitExitsZero) {
    const fs::path script = write_script("# smoke\nwait 5\nwait 0\nquit\n");
    const run_result r = run("--headless --script " + script.string());
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(velmaro_cli, FailedExpectSceneExitsNonZeroNamingTheLine) {
    const fs::path script = write_script("wait 2\n\nexpect-scene NoSuchScene\nquit\n");
    const run_result r = run("--headless --script " + script.string());
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("script line 3 (expect-scene NoSuchScene)"), std::string::npos) << r.err;
}

TEST_F(velmaro_cli, UnreadableScriptIsRefusedNamingFileAndLine) {
    for (const char* bad : {"wait 1\nfly away\n", "wait 1\nwait soon\n"}) {
        const fs::path script = write_script(bad);
        const run_result r = run("--headless --script " + script.string());
        EXPECT_EQ(r.exit_code, 2) << bad;
        EXPECT_NE(r.err.find(script.string() + ":2: "), std::string::npos) << r.err;
    }
}

TEST_F(velmaro_cli, UnknownStartSceneIsRefused) {
    const run_result r = run("--headless --frames 1 --scene NoSuchScene");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("\"NoSuchScene\""), std::string::npos) << r.err;
}

TEST_F(velmaro_cli, EventsAreJsonLinesWithFrameAndEvent) {
    const run_result r = run("--headless --frames 3 --events");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.rfind("{\"frame\":", 0), 0u) << line;
        EXPECT_NE(line.find(",\"event\":\""), std::string::npos) << line;
        EXPECT_EQ(line.back(), '}') << line;
    }
}

TEST_F(velmaro_cli, EventsBeginAtFrame0WithTheFirstSceneAndTheBootsLogLines) {
    const run_result r = run("--headless --frames 1 --events");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.rfind(R"({"frame":0,"event":"scene","name":"Splash"})"
                          "\n",
                          0),
              0u)
        << r.out;
    EXPECT_NE(
        r.out.find(
            R"({"frame":0,"event":"log","level":"error","text":"File Velmaro.dat Not Found!"})"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(R"({"frame":0,"event":"log","level":"message","text":"[sdk] admob )"),
              std::string::npos)
        << "the start-up ads: " << r.out;
}

TEST_F(velmaro_cli, VersionAndHelpExitZero) {
    const run_result version = run("--version");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_NE(version.out.find("velmaro "), std::string::npos) << version.out;
    const run_result help = run("--help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos) << help.out;
    EXPECT_NE(run("--headless --frames ten").exit_code, 0);
}

} // namespace

// The autopilot drives the first level to its end; the save tool shows the unlock and the pay.
TEST_F(velmaro_cli, AutopilotCompletesLevel0AndTheSaveShowsIt) {
    const fs::path script =
        write_script("wait-for Tap_ToContinue 300\npress Tap_ToContinue\nwait 6000\nquit\n");
    const run_result r =
        run("--headless --scene Level0 --autopilot --events --script " + script.string());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("\"event\":\"state\",\"status\":\"Game_Complete\""), std::string::npos);
    EXPECT_NE(r.out.find("\"event\":\"lap\",\"car\":\"player\",\"lap\":1"), std::string::npos);
    EXPECT_NE(r.out.find("\"event\":\"cash\""), std::string::npos);

    const fs::path tool = fs::path(VELMARO_BINARY_DIR) / "app" / "velmaro-save";
    const fs::path shown = dir_ / "shown.json";
    const std::string show =
        tool.string() + " show " + (dir_ / "data" / "Velmaro.dat").string() + " >" + shown.string();
    ASSERT_EQ(std::system(show.c_str()), 0);
    const std::string json = read_text(shown);
    EXPECT_NE(json.find("\"lev\":[1,1,0,0,0,0,0,0,0,0]"), std::string::npos) << json;
    EXPECT_EQ(json.find("\"t_C\":0,"), std::string::npos) << "the drift total is paid: " << json;
}

TEST_F(velmaro_cli, TraceWritesAPictureOfTheDrivenPath) {
    const fs::path script =
        write_script("wait-for Tap_ToContinue 300\npress Tap_ToContinue\nwait 500\n");
    const fs::path picture = dir_ / "run.png";
    const run_result r = run("--headless --scene Level3 --autopilot --script " + script.string() +
                             " --trace " + picture.string());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string png = read_text(picture);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

// Runs depend only on their seed, script and data: two of them print the same events.
TEST_F(velmaro_cli, TwoRunsWithTheSameSeedAndScriptAreIdentical) {
    const fs::path script =
        write_script("wait-for Tap_ToContinue 300\npress Tap_ToContinue\nwait 1500\nquit\n");
    std::string events[2];
    for (std::string& out : events) {
        fs::remove_all(dir_ / "data");
        const run_result r = run(
            "--headless --scene Level3 --autopilot --seed 7 --events --script " + script.string());
        ASSERT_EQ(r.exit_code, 0) << r.err;
        out = r.out;
    }
    EXPECT_NE(events[0].find("\"event\":\"drift\""), std::string::npos);
    EXPECT_EQ(events[0], events[1]);
}
