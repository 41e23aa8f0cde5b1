/*
 * Runs the built game as a child process through the shell and judges it from outside, by exit
 * code, printed text and the files it leaves. The fixture's run() puts the command line together,
 * sends both output streams to files in the test's scratch folder and reads them back into a
 * run_result; run_fed() adds a file as standard input. Runs within one test share a data
 * directory, so a later one starts from the save of an earlier one unless the test removes the
 * folder in between. The replay fixture builds on this by driving a whole level first and then
 * feeding the recorded file back. Tests that need other redirections or a data directory of
 * another kind build their own command. Small text helpers cut the printed lines into cash
 * changes, rows and JSON elements for comparison.
 */
#include "engine/file_lock.hpp"
#include "engine/files.hpp"
#include "engine/preferences.hpp"
#include "game/leaderboard/leaderboard_manager.hpp"
#include "game/progress/player_data_reader.hpp"
#include "game/replay/replay_codec.hpp"
#include "game/replay/simulation_identity.hpp"
#include "sdk/leaderboard_file.hpp"
#include "support/scratch_dir.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 unless the command ended by an ordinary exit, so a check for 0, 1 or 2
// also fails on an abnormal end.
struct run_result {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Copies the whole file through the stream buffer, line ends and zero bytes included, which is why
// the tests also use it for WAV, PNG and replay files. A file that cannot be opened gives an empty
// string instead of an error, so callers that need content check the size or search for text.
std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Runs the built game executable headless, with a data directory of the test's own.
class VelmaroCli : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so a missing executable is
    // reported once, by its path, instead of as a row of odd exit codes.
    void SetUp() override {
        game_ = fs::path(VELMARO_BINARY_DIR) / "app" / "velmaro";
        ASSERT_TRUE(fs::exists(game_)) << game_ << " not built";
    }

    // The file name is fixed, so a second call in the same test replaces the first script. Run the
    // game on one script before writing the next, as the loops below do.
    fs::path write_script(const std::string& text) const {
        const fs::path file = dir_ / "smoke.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game is started on it.
        std::ofstream(file) << text;
        return file;
    }

    // `environment` comes first on the command line: "NAME=value " pairs for the game alone.
    run_result run(const std::string& arguments, const std::string& environment = "") const {
        // Both capture files are overwritten by the next run. That is harmless to earlier results,
        // because run() returns their contents as strings and not their paths.
        const fs::path out = dir_ / "out.txt";
        const fs::path err = dir_ / "err.txt";
        // The arguments go to the shell unquoted, so they are split at spaces and may carry a
        // redirection of their own. When they hold " <" the input is already chosen; otherwise it
        // comes from /dev/null, so the game cannot wait on the terminal of whoever runs the tests.
        const std::string command =
            environment + game_.string() + " --data-dir " + (dir_ / "data").string() + " " +
            arguments + " >" + out.string() + " 2>" + err.string() +
            (arguments.find(" <") == std::string::npos ? " </dev/null" : "");
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code: a command that exits with 2
        // typically comes back as 512, and WEXITSTATUS turns it into 2 again.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(out), read_text(err)};
    }
    // The same with the text on standard input.
    run_result run_fed(const std::string& arguments, const std::string& input) const {
        const fs::path in = dir_ / "in.txt";
        std::ofstream(in) << input;
        // The space before the "<" matters: run() looks for exactly " <" to decide that it must
        // not add /dev/null as the input.
        return run(arguments + " <" + in.string());
    }

    fs::path game_;
    // Set when the fixture object is made, before SetUp runs. GoogleTest makes a new object for
    // each test, and the member functions rely on the folder being there already.
    fs::path dir_ = test_support::scratch_dir();
};

TEST_F(VelmaroCli, HeadlessFrameLimitExitsZero) {
    const run_result r = run("--headless --frames 10");
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

// Without --data-dir the game keeps its save in a folder of its own name in the user's data
// directory.
TEST_F(VelmaroCli, WithoutADataDirTheSaveIsKeptInTheGamesFolderOfTheUsersData) {
    const fs::path xdg = dir_ / "xdg";
    // Built by hand because run() passes --data-dir, the very option this test leaves out. Setting
    // XDG_DATA_HOME for this one command keeps the save inside the scratch folder instead of the
    // real user's data directory.
    const std::string command = "XDG_DATA_HOME=" + xdg.string() + " " + game_.string() +
                                " --headless --frames 30 >/dev/null 2>&1 </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::is_regular_file(xdg / "velmaro" / "Velmaro.dat"));
}

TEST_F(VelmaroCli, ScriptWithWaitAndQuitExitsZero) {
    // There is no --frames limit here, so the script's own quit has to end the run. The comment
    // line and the wait of zero frames must both be accepted on the way there.
    const fs::path script = write_script("# smoke\nwait 5\nwait 0\nquit\n");
    const run_result r = run("--headless --script " + script.string());
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(VelmaroCli, FailedExpectSceneExitsNonZeroNamingTheLine) {
    const fs::path script = write_script("wait 2\n\nexpect-scene NoSuchScene\nquit\n");
    const run_result r = run("--headless --script " + script.string());
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("script line 3 (expect-scene NoSuchScene)"), std::string::npos) << r.err;
}

TEST_F(VelmaroCli, UnreadableScriptIsRefusedNamingFileAndLine) {
    // One script has an unknown command, the other a known command with a word where a number
    // belongs. Both put the bad line second, so the same ":2: " after the file name fits either
    // message.
    for (const char* bad : {"wait 1\nfly away\n", "wait 1\nwait soon\n"}) {
        const fs::path script = write_script(bad);
        const run_result r = run("--headless --script " + script.string());
        EXPECT_EQ(r.exit_code, 2) << bad;
        EXPECT_NE(r.err.find(script.string() + ":2: "), std::string::npos) << r.err;
    }
}

// Each would otherwise start a run: the script's quit ends it at once, so a value that slipped
// through shows as exit code 0.
TEST_F(VelmaroCli, FrameCountsAndStepsThatAreNotNumbersAreRefused) {
    const fs::path script = write_script("quit\n");
    struct bad_option {
        const char* arguments;
        const char* says;
    };
    // A sign or a fraction is refused for a frame count, even "+5", whose value would be usable.
    // The last case is a proper number that is still out of range for a step, so just the option's
    // name is looked for in its message.
    const bad_option cases[] = {
        {"--frames -5", "\"-5\" is not a whole number of frames"},
        {"--frames +5", "\"+5\" is not a whole number of frames"},
        {"--frames 2.5", "\"2.5\" is not a whole number of frames"},
        {"--dt nan", "\"nan\" is not a finite number"},
        {"--dt -nan", "\"-nan\" is not a finite number"},
        {"--dt inf", "\"inf\" is not a finite number"},
        {"--dt 0", "--dt"},
    };
    for (const bad_option& c : cases) {
        const run_result r = run("--headless --script " + script.string() + " " + c.arguments);
        EXPECT_EQ(r.exit_code, 2) << c.arguments;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.arguments << ": " << r.err;
    }
    // The counterpart to the refusals: zero frames and a step of 0.5 are valid, so the checks
    // above must not reject them.
    EXPECT_EQ(run("--headless --frames 0 --dt 0.5 --script " + script.string()).exit_code, 0);
}

TEST_F(VelmaroCli, AScoreServerAddressIsTakenOnlyAsTheGameTalksToOne) {
    // Plain http is taken for the loopback address but refused for a named host, which needs
    // https. An address with a user name and password in it is refused even over https.
    const struct {
        const char* url;
        const char* says; // nullptr: taken
    } cases[] = {
        {"http://127.0.0.1:8787", nullptr},
        {"https://scores.example.org", nullptr},
        {"http://scores.example.org", "use https"},
        {"file:///etc/passwd", "is not http or https"},
        {"https://me:pw@scores.example.org", "credentials"},
    };
    for (const auto& c : cases) {
        const run_result r = run(std::string("--headless --frames 1 --scores-server ") + c.url);
        EXPECT_EQ(r.exit_code, c.says ? 2 : 0) << c.url << ": " << r.err;
        if (c.says) {
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            // The message must repeat the address as it was given, so that the user can see which
            // value was turned down.
            EXPECT_NE(r.err.find(c.url), std::string::npos) << r.err;
        }
    }
}

#if VELMARO_HAS_WINDOW
TEST_F(VelmaroCli, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // The script is written just to have an ordinary file. Using it as the folder of a picture
    // makes that path impossible to create, whatever permissions the test runs with.
    const fs::path not_a_directory = write_script("quit\n");
    const fs::path written = dir_ / "shot.png";
    // The impossible picture is asked for at frame 1 and the good one at frame 2, so finding the
    // second shows that the first failure did not stop the run. The limit of 3 frames leaves room
    // for both.
    const run_result r =
        run("--headless --frames 3 --screenshot 1:" + (not_a_directory / "shot.png").string() +
            " --screenshot 2:" + written.string());
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_NE(r.err.find("1 screenshot(s) not written"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(written)) << "the other screenshot is still taken";
}

// Two seconds of Level0 at 60 frames a second: 88,200 stereo sample frames after the header.
TEST_F(VelmaroCli, SoundWritesTheRunsMixAsAWavFile) {
    const fs::path wav = dir_ / "run.wav";
    const run_result r =
        run("--headless --scene Level0 --autopilot --frames 120 --sound " + wav.string());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string bytes = read_text(wav);
    // 120 frames at 60 a second are 2 seconds, or 88,200 sample frames at 44,100 a second. Each
    // takes 4 bytes, two channels of 2 bytes, so the file is 44 + 352,800 = 352,844 bytes. The
    // assertion is fatal because the checks below index into the text.
    ASSERT_EQ(bytes.size(), 44u + 88200u * 4u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // Bytes 4 to 7 hold a size field between the two tags, so the comparison goes on at byte 8.
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_NE(bytes.find_first_not_of('\0', 44), std::string::npos) << "not silent";

    // The folder "missing" is not created by the test, so the sound file cannot be opened. The
    // message has to name the path, and the exit code is 1.
    const run_result unwritable =
        run("--headless --frames 3 --sound " + (dir_ / "missing" / "run.wav").string());
    EXPECT_EQ(unwritable.exit_code, 1);
    EXPECT_NE(unwritable.err.find("missing/run.wav"), std::string::npos) << unwritable.err;
}
#endif

TEST_F(VelmaroCli, UnknownStartSceneIsRefused) {
    const run_result r = run("--headless --frames 1 --scene NoSuchScene");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("\"NoSuchScene\""), std::string::npos) << r.err;
}

TEST_F(VelmaroCli, EventsAreJsonLinesWithFrameAndEvent) {
    const run_result r = run("--headless --frames 3 --events");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        // rfind with position 0 can match just at the start of the line, so this is a test for a
        // prefix: it gives 0 on a match and npos otherwise, without searching the rest.
        EXPECT_EQ(line.rfind("{\"frame\":", 0), 0u) << line;
        EXPECT_NE(line.find(",\"event\":\""), std::string::npos) << line;
        EXPECT_EQ(line.back(), '}') << line;
    }
}

TEST_F(VelmaroCli, EventsBeginAtFrame0WithTheFirstSceneAndTheBootsLogLines) {
    const run_result r = run("--headless --frames 1 --events");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.rfind(R"({"frame":0,"event":"scene","name":"Splash"})"
                          "\n",
                          0),
              0u)
        << r.out;
    // The scratch data directory is still empty, so the missing save is logged while the game
    // starts. It is logged at error level, yet the run must still exit with 0.
    EXPECT_NE(
        r.out.find(
            R"({"frame":0,"event":"log","level":"error","text":"File Velmaro.dat Not Found!"})"),
        std::string::npos)
        << r.out;
    // The expected text stops after "admob ", which leaves open which call is logged first and
    // with what details.
    EXPECT_NE(r.out.find(R"({"frame":0,"event":"log","level":"message","text":"[sdk] admob )"),
              std::string::npos)
        << "the start-up ads: " << r.out;
}

TEST_F(VelmaroCli, VersionAndHelpExitZero) {
    const run_result version = run("--version");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_NE(version.out.find("velmaro "), std::string::npos) << version.out;
    // The test asks the linked game code for its identity and compares it with what the executable
    // prints, so both have to be built from the same simulation.
    const std::string identity(velmaro::simulation_identity());
    EXPECT_NE(version.out.find("simulation " + identity), std::string::npos) << version.out;
    const run_result alone = run("--simulation-identity");
    EXPECT_EQ(alone.exit_code, 0);
    // An exact comparison, unlike the search in the --version text: the option prints the identity
    // and a line end and nothing else, so another program can take the output as it is.
    EXPECT_EQ(alone.out, identity + "\n");
    const run_result help = run("--help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos) << help.out;
    EXPECT_NE(run("--headless --frames ten").exit_code, 0);
}

} // namespace

// The autopilot drives the first level to its end; the save tool shows the unlock and the pay.
TEST_F(VelmaroCli, AutopilotCompletesLevel0AndTheSaveShowsIt) {
    // The run starts the level through its button and then leaves 6000 frames for the drive, which
    // is 100 seconds at 60 frames a second. If the autopilot needed longer, quit would come first
    // and the checks for Game_Complete and the lap would fail.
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
    // The save is read by a separate tool after the game has exited, so this checks what reached
    // the disk and not what the game held in memory. The quotes in the expected JSON are part of
    // the tool's output format.
    const std::string show =
        tool.string() + " show " + (dir_ / "data" / "Velmaro.dat").string() + " >" + shown.string();
    ASSERT_EQ(std::system(show.c_str()), 0);
    const std::string json = read_text(shown);
    EXPECT_NE(json.find("\"lev\":[1,1,0,0,0,0,0,0,0,0]"), std::string::npos) << json;
    // The comma belongs to the pattern: it ties the match to a value of exactly 0, and a value
    // such as 1500 does not contain it.
    EXPECT_EQ(json.find("\"t_C\":0,"), std::string::npos) << "the drift total is paid: " << json;
}

// Every file below dir with its inode and content: a file replaced by the same bytes is
// written too.
std::map<fs::path, std::string> files_below(const fs::path& dir) {
    // The map is ordered by path, so comparing two of them with == finds added, removed and
    // changed entries at once.
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // lstat looks at the entry itself and does not follow a symbolic link, so the inode
        // recorded belongs to the name in this folder.
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        // A file with inode 77 and the text "abc" is recorded as "77:abc". A save that writes a
        // new file and renames it over the old one gets another inode, so it shows even when the
        // bytes are equal. A folder counts by its inode alone; its contents have entries of their
        // own.
        files[entry.path()] = std::to_string(status.st_ino) + ":" +
                              (entry.is_regular_file() ? read_text(entry.path()) : "(folder)");
    }
    return files;
}

// A game that finds another holding the data directory writes nothing there: not the save,
// not the preferences, the leaderboards or the replays, which the other would then overwrite
// from its own copy or no longer match.
TEST_F(VelmaroCli, ASecondGameOnTheDataDirectoryWritesNothingThere) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    {
        // The inner block ends the life of the preferences object before the game starts, so that
        // the test and the game do not both hold the same file open with their own copy of its
        // values.
        engine::log log;
        log.set_echo(false);
        engine::preferences prefs(data / "preferences.txt", log);
        prefs.set_int("sdk.games.sign_in_succeeds", 1);
        prefs.flush();
    }
    const fs::path script = write_script(
        "wait 300\nwait-for Tap_ToContinue 300\npress Tap_ToContinue\nwait 6000\nquit\n");
    const std::string level0 = "--headless --scene Level0 --autopilot --script " + script.string();
    // This first run holds the directory alone and fills it with a save, preferences and replays.
    // Without it the comparison at the end would have almost nothing to protect.
    ASSERT_EQ(run(level0).exit_code, 0);
    ASSERT_TRUE(fs::exists(data / "replays" / "Level0-last.vrp"));
    ASSERT_TRUE(fs::exists(data / "preferences.txt"));
    const auto before = files_below(data);

    // The test process itself plays the first game by holding the lock until the test ends. The
    // snapshot above was taken before this line, so the final comparison also needs the lock file
    // to be there already from the first run.
    const engine::file_lock first_game(data / "Velmaro.lock");
    ASSERT_TRUE(first_game.held());
    // The second game must still be playable: it drives the level to Game_Complete and exits with
    // 0, and the difference is that it warns and keeps nothing.
    const run_result second = run(level0 + " --events");
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.out.find("\"status\":\"Game_Complete\""), std::string::npos);
    EXPECT_NE(second.err.find("this one plays without saving"), std::string::npos) << second.err;
    EXPECT_EQ(files_below(data), before);
}

// Event lines that cannot be written end the run with 3 and a message, and a closed output
// never sends them into a file the game opens.
TEST_F(VelmaroCli, AClosedOrFullOutputEndsTheRunWith3) {
    // Each empty line answers one observation and keeps the inputs, so the --control case has
    // input for up to 200 frames and does not end at once for want of lines.
    const fs::path input = dir_ / "empty_lines.txt";
    std::ofstream(input) << std::string(200, '\n');
    const fs::path err = dir_ / "err.txt";
    // ">&-" starts the game with its standard output closed. ">/dev/full" gives it an open output
    // on which writes fail as on a full disk, an error that may show only once buffered text is
    // flushed.
    for (const char* output : {">&-", ">/dev/full"}) {
        for (const std::string& mode : {std::string("--events --frames 200"),
                                        "--control --scene Level0 <" + input.string()}) {
            const fs::path data = dir_ / "data";
            // Each of the four combinations starts without a data directory, so a file with event
            // lines in it can only come from the command just run.
            fs::remove_all(data);
            // run() cannot be used here, since it redirects standard output to a file of its own
            // after the arguments and would undo the closed or full one.
            const std::string command = game_.string() + " --headless --data-dir " + data.string() +
                                        " " + mode + " " + output + " 2>" + err.string();
            const int status = std::system(command.c_str());
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3) << command;
            EXPECT_NE(read_text(err).find("cannot be written"), std::string::npos)
                << command << ": " << read_text(err);
            // With an error code the iterator does not throw when the game made no data directory;
            // the loop then simply has no entries.
            std::error_code none_made;
            // On POSIX a newly opened file gets the lowest free descriptor. With standard output
            // closed that can be number 1, and event lines printed afterwards would land in a save
            // or preferences file. This loop looks for them there.
            for (const auto& file : fs::recursive_directory_iterator(data, none_made)) {
                EXPECT_EQ(read_text(file.path()).find("\"event\""), std::string::npos)
                    << file.path() << " received the event lines of " << command;
            }
        }
    }
}

TEST_F(VelmaroCli, TraceWritesAPictureOfTheDrivenPath) {
    // The script has no quit at its end, so the run must finish by itself when the lines are used
    // up, and the picture must be written then.
    const fs::path script =
        write_script("wait-for Tap_ToContinue 300\npress Tap_ToContinue\nwait 500\n");
    const fs::path picture = dir_ / "run.png";
    const run_result r = run("--headless --scene Level3 --autopilot --script " + script.string() +
                             " --trace " + picture.string());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string png = read_text(picture);
    ASSERT_GT(png.size(), 8u);
    // A PNG file starts with eight signature bytes, of which the first is not a letter. The
    // readable part begins at index 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

// Runs depend only on their seed, script and data: two of them print the same events.
TEST_F(VelmaroCli, TwoRunsWithTheSameSeedAndScriptAreIdentical) {
    const fs::path script =
        write_script("wait-for Tap_ToContinue 300\npress Tap_ToContinue\nwait 1500\nquit\n");
    std::string events[2];
    for (std::string& out : events) {
        // The first run leaves a save and other files behind. If they stayed, the second would
        // start from other data and the two outputs could differ for that reason alone.
        fs::remove_all(dir_ / "data");
        const run_result r = run(
            "--headless --scene Level3 --autopilot --seed 7 --events --script " + script.string());
        ASSERT_EQ(r.exit_code, 0) << r.err;
        out = r.out;
    }
    // The equality below says little if both runs did nothing, so a drift has to appear in the
    // events first.
    EXPECT_NE(events[0].find("\"event\":\"drift\""), std::string::npos);
    EXPECT_EQ(events[0], events[1]);
}

namespace {

// One printed cash event: the total is the cash after the change, and the change is negative for a
// purchase.
struct cash_line {
    long long total;
    long long change;
};

std::vector<cash_line> cash_events(const std::string& events) {
    // The pattern needs total and change next to each other and the closing brace right after
    // them. A line ending in "event":"cash","total":1500,"change":-1500} gives {1500, -1500}. The
    // expression is static, so it is compiled on the first call and reused.
    static const std::regex cash(R"re("event":"cash","total":(-?\d+),"change":(-?\d+)\})re");
    std::vector<cash_line> found;
    for (auto it = std::sregex_iterator(events.begin(), events.end(), cash);
         it != std::sregex_iterator(); ++it) {
        found.push_back({std::stoll((*it)[1]), std::stoll((*it)[2])});
    }
    return found;
}

// The cash events tell every change: each total is the one before with its change.
void expect_a_chain(const std::vector<cash_line>& cash, long long from, long long to) {
    // From 0, the changes 1000, 1000, 1000, -1500 and -600 must show the totals 1000, 2000, 3000,
    // 1500 and 900. The loop goes on from the printed total, so one wrong link gives one failure
    // and not a failure for each event after it. With no events, from and to must be equal.
    long long total = from;
    for (const cash_line& c : cash) {
        EXPECT_EQ(c.total, total + c.change);
        total = c.total;
    }
    EXPECT_EQ(total, to) << "the last cash event holds the saved cash";
}

TEST_F(VelmaroCli, AStartWithoutTheGamesDataExitsTwoNamingThePlaceTried) {
    const fs::path nowhere = dir_ / "no_data_here";
    const fs::path empty = dir_ / "empty";
    fs::create_directories(empty);
    // The first folder does not exist, the second exists but is empty, and each must get its own
    // message naming the option or variable it came from. The prefix ends in a space because run()
    // puts it directly in front of the executable's path.
    const struct {
        std::string prefix;
        std::string arguments;
        std::string named;
    } cases[] = {
        {"", "--content-dir " + nowhere.string(),
         "--content-dir " + nowhere.string() + ": no such directory"},
        {"VELMARO_CONTENT=" + empty.string() + " ", "",
         "VELMARO_CONTENT=" + empty.string() + ": no cars.json in it"},
    };
    for (const auto& c : cases) {
        const run_result r = run("--headless --frames 5 " + c.arguments, c.prefix);
        EXPECT_EQ(r.exit_code, 2) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
}

} // namespace

// Two sessions of a new player, scripted from an empty data directory: videos pay for car 1
// and its drift upgrade, Level0 is completed while the game services refuse the sign-in; after
// a restart the player signs in and Level0 is completed again. The autopilot drives both runs:
// they pay, and no score of theirs reaches the leaderboard, signed in or not.
TEST_F(VelmaroCli, TwoScriptedSessionsPayEveryCashChangeAndPostNoScoreTheAutopilotDrove) {
    const fs::path scripts = fs::path(VELMARO_TEST_FIXTURES) / "scripts";
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    engine::log log;
    log.set_echo(false);
    // Writes the preference between runs, while no game has the file open. The object lives just
    // for this call, so the next game reads the new value and later changes by the game are not
    // overwritten from a stale copy.
    const auto sign_in = [&](int succeeds) {
        engine::preferences prefs(data / "preferences.txt", log);
        prefs.set_int("sdk.games.sign_in_succeeds", succeeds);
        prefs.flush();
    };
    // Decodes the save from disk on each call, so the result depends on when it is called: after a
    // run it is the cash that run left behind.
    const auto saved_cash = [&] {
        return velmaro::decode_player_data(
                   engine::read_file(data / "Velmaro.dat", velmaro::max_save_file_bytes))
            .t_C;
    };

    sign_in(0);
    const run_result first =
        run("--headless --events --script " + (scripts / "first_session.txt").string());
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const auto first_cash = cash_events(first.out);
    ASSERT_EQ(first_cash.size(), 6u) << first.out;
    // Three videos pay 3000, the car costs 1500 and the upgrade 600, which leaves 900 before the
    // level is driven. The sixth event is the level's reward; its amount depends on the drive, so
    // it is required just to be positive.
    const long long videos_car_and_drift[] = {1000, 1000, 1000, -1500, -600};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(first_cash[i].change, videos_car_and_drift[i]) << "cash event " << i;
    }
    const long long first_score = first_cash[5].change;
    EXPECT_GT(first_score, 0) << "Level0's reward";
    expect_a_chain(first_cash, 0, saved_cash());
    EXPECT_EQ(first.out.find("\"event\":\"leaderboard\",\"action\":\"submit\""), std::string::npos)
        << "signed out, nothing reaches the leaderboard";

    sign_in(1);
    // Read before the second session starts, because that session overwrites the save this value
    // comes from.
    const long long cash_before = saved_cash();
    const run_result second =
        run("--headless --events --script " + (scripts / "second_session.txt").string());
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.out.find("onSignInSuccess"), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find("\"event\":\"leaderboard\",\"action\":\"submit\""), std::string::npos)
        << "nothing the autopilot drove was kept to be posted: " << second.out;
    EXPECT_NE(second.out.find("not posted: a driver program drove the run"), std::string::npos);
    const auto second_cash = cash_events(second.out);
    // The second session buys nothing and watches no video, so the level's reward is its single
    // cash event and must lead from the old saved cash to the new.
    ASSERT_EQ(second_cash.size(), 1u) << second.out;
    expect_a_chain(second_cash, cash_before, saved_cash());

    // The leaderboard file is opened directly once both games have ended, so this checks the
    // stored entries as well as the absence of submit events.
    const sdk::leaderboard_file board(data / sdk::leaderboard_file_name, log);
    EXPECT_TRUE(board.entries(velmaro::LeaderboardManager::leaderboard).empty());
    EXPECT_TRUE(fs::exists(data / "replays" / "Level0-best.vrp")) << "the runs are kept";
    // This is the test's own log, shared by the preferences and the leaderboard file, so no errors
    // means that the test could read and write these files without complaint.
    EXPECT_EQ(log.count_errors(), 0);
}

// Lines of printed events but the log's.
std::vector<std::string> run_lines(const std::string& out) {
    // Keeps the order and drops log events, so that two runs are compared by what happened in the
    // game and not by the messages written around it.
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"event\":\"log\"") == std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A level driven to its end re-simulates from its replay into the same lines and its result.
class VelmaroReplayCli : public VelmaroCli {
protected:
    // The base SetUp comes first because it sets the path of the executable that run() needs. Each
    // test of this fixture then pays for one full drive of Level0, which leaves the printed lines
    // in original_ and the recorded file in best_.
    void SetUp() override {
        VelmaroCli::SetUp();
        const fs::path script =
            write_script("wait-for Tap_ToContinue 300\npress Tap_ToContinue\nwait 6000\nquit\n");
        const run_result r =
            run("--headless --scene Level0 --autopilot --events --script " + script.string());
        ASSERT_EQ(r.exit_code, 0) << r.err;
        original_ = run_lines(r.out);
        best_ = dir_ / "data" / "replays" / "Level0-best.vrp";
        ASSERT_TRUE(fs::exists(best_));
    }
    // The best run, edited, written under a layout version (an older one's file is the same
    // bytes with its own version and checksum).
    fs::path edited(const std::function<void(velmaro::replay&)>& edit,
                    std::uint16_t version = velmaro::replay_format_version) const {
        // Starts from the untouched best run on each call, so edits from different cases do not
        // add up. The result has one fixed name and has to be used before the next call.
        const std::string text = read_text(best_);
        velmaro::replay r = velmaro::decode_replay(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        edit(r);
        auto bytes = velmaro::encode_replay(r);
        constexpr std::size_t version_at = 4;
        constexpr std::size_t checksum_bytes = 8;
        // The version is stored low byte first: version 3 becomes the bytes 3 and 0 at offsets 4
        // and 5.
        bytes[version_at] = static_cast<std::uint8_t>(version);
        bytes[version_at + 1] = static_cast<std::uint8_t>(version >> 8);
        // The checksum covers everything before its own eight bytes, the version included, so it
        // has to be computed after the version is patched. With a stale sum the file would count
        // as damaged, and the reason a test wants to see would not be reached.
        const std::uint64_t sum =
            velmaro::fingerprint_of(std::span(bytes).first(bytes.size() - checksum_bytes));
        for (std::size_t i = 0; i < checksum_bytes; ++i) {
            // Written low byte first as well: a sum of 0x0102 would end the file with 2, 1 and six
            // zeros.
            bytes[bytes.size() - checksum_bytes + i] = static_cast<std::uint8_t>(sum >> (8 * i));
        }
        const fs::path file = dir_ / "edited.vrp";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return file;
    }

    std::vector<std::string> original_;
    fs::path best_;
};

TEST_F(VelmaroReplayCli, HeadlessReplayPrintsTheRunsLinesEndingWithItsResult) {
    const run_result r = run("--headless --replay " + best_.string() + " --events");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> again = run_lines(r.out);
    ASSERT_GE(again.size(), 2u);
    // The original run goes on after the level is complete until its script quits, so it may have
    // more lines than the replay, but not fewer. The check also keeps the range taken from
    // original_ below within bounds.
    ASSERT_LE(again.size() - 1, original_.size());
    // With 500 lines from the replay, the first 499 must equal the first 499 of the original run.
    // The last line is the replay's own result, which the original did not print, and is checked
    // separately.
    EXPECT_EQ(
        std::vector(again.begin(), again.end() - 1),
        std::vector(original_.begin(), original_.begin() + static_cast<long>(again.size() - 1)));
    EXPECT_NE(again.back().find("\"event\":\"result\",\"status\":\"Game_Complete\""),
              std::string::npos)
        << again.back();
}

TEST_F(VelmaroReplayCli, ReplaysThatCannotProveTheirRunAreRefusedSayingWhy) {
    // The version has a default, so a case names one just when it wants a file of another layout,
    // as the second case does with 3.
    struct refusal_case {
        const char* name;
        std::function<void(velmaro::replay&)> edit;
        int exit_code;
        const char* message;
        std::uint16_t version = velmaro::replay_format_version;
    };
    // The first three files do not belong to this simulation or this track and exit with 2. The
    // edited total comes from a file that otherwise fits, and is answered with 1 because the claim
    // does not hold.
    const refusal_case cases[] = {
        {"another simulation",
         [](velmaro::replay& r) { r.simulation = "velmaro-sim-0123456789abcdef"; }, 2,
         "recorded by \"velmaro-sim-0123456789abcdef\""},
        {"a build's file of the last layout",
         [](velmaro::replay& r) { r.simulation = "velmaro 0.1.0 0123456789ab"; }, 2,
         "recorded by \"velmaro 0.1.0 0123456789ab\"", 3},
        {"a changed track", [](velmaro::replay& r) { ++r.track_fingerprint; }, 2,
         "the track Level0 or the cars have changed"},
        {"an edited total", [](velmaro::replay& r) { r.total += 1000; }, 1, "claims a total of"},
    };
    for (const auto& c : cases) {
        const run_result r =
            run("--headless --replay " + edited(c.edit, c.version).string() + " --events");
        EXPECT_EQ(r.exit_code, c.exit_code) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    }
    std::string damaged = read_text(best_);
    // Flips a single bit in the middle and, unlike edited(), leaves the stored checksum as it was,
    // so the file must be refused as damaged. XOR with a value other than zero is certain to
    // change the byte.
    damaged[damaged.size() / 2] ^= 0x20;
    std::ofstream(dir_ / "damaged.vrp", std::ios::binary) << damaged;
    const run_result r = run("--headless --replay " + (dir_ / "damaged.vrp").string());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
}

// Another program drives: before each frame a line of what the car sees, then a line read.
TEST_F(VelmaroCli, ControlObservesEveryFrameAndAppliesTheLinesItReads) {
    // The first, empty line answers the observation of frame 0. The press of an unknown button
    // must be reported on the error stream without ending the run, or the real press and the drive
    // line after it would have no effect.
    std::string input = "\nwait-for Tap_ToContinue 300\npress Nowhere\npress Tap_ToContinue\n"
                        "drive throttle=1 steer=0 brake=0 handbrake=0\n";
    for (int i = 0; i < 90; ++i) {
        input += "\n"; // keeps the inputs
    }
    const run_result r = run_fed("--headless --control --scene Level0", input);
    EXPECT_EQ(r.exit_code, 0) << "the end of the input quits";
    EXPECT_NE(r.err.find("press Nowhere: no active button answers to \"Nowhere\""),
              std::string::npos)
        << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::vector<std::string> seen;
    while (std::getline(lines, line)) {
        seen.push_back(line);
    }
    ASSERT_GT(seen.size(), 90u);
    EXPECT_EQ(seen.front().rfind(
                  R"({"frame":0,"event":"observe","scene":"Level0","status":"Game_Play")", 0),
              0u)
        << seen.front();
    const std::string& last = seen.back();
    // Each text is a piece of the observation up to its first value, where that value depends on
    // the drive. The half width, lap count and direction are fixed for this level, so those are
    // compared with their values.
    for (const char* field :
         {R"("car":{"x":)", R"("heading":)", R"("yaw_rate":)", R"("slip":)", R"("gear":)",
          R"("track":{"half_width":9.0,"ahead":[[)", R"("next_checkpoint":)",
          R"("drift":{"points":)", R"("lap":1,"laps":2)", R"("wrong_way":false)"}) {
        EXPECT_NE(last.find(field), std::string::npos) << field << " in " << last;
    }
    const auto speed_at = last.find(R"("speed":)");
    ASSERT_NE(speed_at, std::string::npos);
    // The key with its quotes and colon is 8 characters long, so the number starts 8 after the
    // match, and stof stops at the character that follows it.
    EXPECT_GT(std::stof(last.substr(speed_at + 8)), 20) << "the throttle stayed down: " << last;
}

// The telemetry file only reads the game: the run's events are the same with it, and it
// holds a line for every frame, the car's as --control shows it.
TEST_F(VelmaroCli, TelemetryWritesEveryFramesObservationAndChangesNothingOfTheRun) {
    // The script orders the driver itself instead of using --autopilot, so both runs take the same
    // route through the same commands.
    const fs::path script = write_script("wait-for Tap_ToContinue 300\npress Tap_ToContinue\n"
                                         "drive reactive 0.2\nwait 400\nquit\n");
    const std::string common = "--headless --events --scene Level0 --script " + script.string();
    const run_result plain = run(common);
    fs::remove_all(dir_ / "data"); // the second run starts from the same empty data directory
    const fs::path telemetry = dir_ / "telemetry.jsonl";
    const run_result watched = run(common + " --telemetry " + telemetry.string());
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    ASSERT_EQ(watched.exit_code, 0) << watched.err;
    EXPECT_EQ(watched.out, plain.out) << "the telemetry changed the run";

    std::istringstream lines(read_text(telemetry));
    std::string line;
    std::vector<std::string> seen;
    while (std::getline(lines, line)) {
        seen.push_back(line);
    }
    ASSERT_GT(seen.size(), 400u);
    // Takes samples across the whole file instead of checking each line: 450 lines give a step of
    // 64 and the indices 0, 64 and so on to 448. The assertion above also keeps the step from
    // being zero, which would loop for ever.
    for (std::size_t i = 0; i < seen.size(); i += seen.size() / 7) {
        // The first line belongs to frame 1, so line i holds frame i + 1. The comma at the end
        // keeps frame 1 from also matching frame 10.
        const std::string frame = R"({"frame":)" + std::to_string(i + 1) + ",";
        EXPECT_EQ(seen[i].rfind(frame, 0), 0u) << "line " << i << ": " << seen[i];
    }
    const std::string& last = seen.back();
    EXPECT_NE(last.find(R"("scene":"Level0","status":"Game_Play","car":{"x":)"), std::string::npos)
        << last;
    const auto speed_at = last.find(R"("speed":)");
    ASSERT_NE(speed_at, std::string::npos);
    EXPECT_GT(std::stof(last.substr(speed_at + 8)), 30) << "the driver drove: " << last;

    // The folder "no" does not exist, so the file cannot be opened. This counts as a refused
    // option, with exit code 2 and the path in the message.
    const run_result refused =
        run(common + " --telemetry " + (dir_ / "no" / "such.jsonl").string());
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_NE(refused.err.find("cannot write the telemetry file"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("such.jsonl"), std::string::npos) << refused.err;
}

// Twenty lines of Python drive a lap of Level0 through the control lines.
TEST_F(VelmaroCli, APythonScriptDrivesALapOfLevel0) {
    const fs::path script = fs::path(VELMARO_TEST_FIXTURES) / "control_drive.py";
    ASSERT_TRUE(fs::exists(script)) << script;
    // The Python program starts the game itself from the path it is given, and its own exit status
    // is the verdict: 0 means that it drove its lap.
    const std::string command = "python3 " + script.string() + " " + game_.string() + " " +
                                (dir_ / "data").string() + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// The Python module for learning agents: environments of their own seeds and data
// directories, reset and step, the held inputs driving the car.
TEST_F(VelmaroCli, ThePythonEnvironmentModuleResetsAndStepsLevels) {
    const fs::path script = fs::path(VELMARO_TEST_FIXTURES) / "velmaro_env_check.py";
    ASSERT_TRUE(fs::exists(script)) << script;
    const std::string command = "python3 " + script.string() + " " + game_.string();
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// Blank lines inside the text are kept, but the line end after the last line does not add another:
// "a\n\nb\n" gives three lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The texts of a JSON array's elements, as written.
std::vector<std::string> elements_of(const std::string& array) {
    std::vector<std::string> out;
    // Reports a failure without stopping the test and returns an empty list, so a caller has to
    // check the size before it takes an element.
    if (array.size() < 2 || array.front() != '[' || array.back() != ']') {
        ADD_FAILURE() << "not an array: " << array.substr(0, 200);
        return out;
    }
    // Commas separate elements just at depth 0 and outside strings: [{"a":[1,2]},null] is cut into
    // {"a":[1,2]} and null. The outer brackets are left out by starting at 1 and ending before the
    // last character.
    int depth = 0;
    bool quoted = false;
    std::size_t begin = 1;
    for (std::size_t i = 1; i + 1 < array.size(); ++i) {
        const char c = array[i];
        if (quoted) {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string. On that pass c is the backslash, and quoted stays true.
            i += c == '\\' ? 1 : 0;
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 0) {
            out.push_back(array.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    // No comma follows the last element, so it is added here, without the closing bracket.
    out.push_back(array.substr(begin, array.size() - 1 - begin));
    return out;
}

// Environment e's action at step i: throttle, steer, brake, handbrake, different for each.
std::array<float, 4> action_of(int e, int i) {
    // Depends on nothing but its arguments, so the batch and the single process get the same
    // action for the same step. Throttle stays within 0 to 1 and steer within -1 to 1; the
    // environment's number shifts the wave. Environment 2 alone brakes, on the last nine steps of
    // each 40, and the handbrake is pulled at each step divisible by 25.
    const float t = static_cast<float>(i) * 0.1f + static_cast<float>(e);
    return {0.5f + 0.5f * std::sin(t), std::sin(t * 1.7f), e == 2 && i % 40 > 30 ? 1.0f : 0.0f,
            i % 25 == 0 ? 1.0f : 0.0f};
}

// Writes the same four values in the two forms the game reads: bare numbers for a batch field,
// named ones for a --control line. Both round to three decimals, since a difference in the text
// would make the two runs drift apart. For values from -1 to 1 the longer form takes at most 64
// characters, well within the buffer.
std::string numbers_text(const std::array<float, 4>& a, bool as_drive) {
    char text[96];
    std::snprintf(text, sizeof text,
                  as_drive ? "drive throttle=%.3f steer=%.3f brake=%.3f handbrake=%.3f"
                           : "%.3f %.3f %.3f %.3f",
                  static_cast<double>(a[0]), static_cast<double>(a[1]), static_cast<double>(a[2]),
                  static_cast<double>(a[3]));
    return text;
}

// Three levels stepped together in one process see, frame for frame, what each sees alone in a
// process of its own with the same seed, data directory and lines; one environment's reset
// (a fresh start, as a new process in the same data directory) leaves the others as they were.
TEST_F(VelmaroCli, EnvsInOneProcessSeeWhatEachSeesAlone) {
    constexpr int envs = 3;
    constexpr int steps = 150;
    constexpr int reset_at = 70; // environment 1 starts afresh here
    const std::vector<std::string> start = {"wait-for Tap_ToContinue 600", "press Tap_ToContinue"};
    // Each environment's lines, and the steps at which its own process starts.
    std::vector<std::vector<std::string>> alone(envs);
    std::string batch;
    for (int i = 0; i < steps; ++i) {
        std::string line;
        for (int e = 0; e < envs; ++e) {
            // Steps since the environment last started. After the reset at step 70, step 71 gives
            // 0 and step 72 gives 1, so the two start lines are sent again. The -1 at step 70
            // itself is not used, because the reset branch is tested first.
            const int since = e == 1 && i >= reset_at ? i - reset_at - 1 : i;
            std::string field;
            std::string single;
            if (e == 1 && i == reset_at) {
                field = "reset";
            } else if (since < 2) {
                field = single = start[static_cast<std::size_t>(since)];
            } else if (e == 0 && i == 90) {
                field = single = "wait 4"; // five frames in one step
            } else if (i % 17 == 5) {
                field = single = ""; // keeps the inputs
            } else {
                field = numbers_text(action_of(e, i), false);
                single = numbers_text(action_of(e, i), true);
            }
            line += (e > 0 ? "|" : "") + field;
            // A reset has no counterpart in a process of its own: there the old process ends and a
            // new one starts, so no line is kept for it.
            if (field != "reset") {
                alone[static_cast<std::size_t>(e)].push_back(single);
            }
        }
        batch += line + "\n";
    }
    // Environment e of the batch runs with seed 40 + e, and the single processes below are given
    // that seed explicitly.
    const run_result together = run_fed("--headless --envs 3 --scene Level1 --seed 40", batch);
    ASSERT_EQ(together.exit_code, 0) << together.err;
    const std::vector<std::string> rows = lines_of(together.out);
    // One row is printed before the first line is read and one after each line, so row i + 1
    // answers line i.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(steps + 1));

    for (int e = 0; e < envs; ++e) {
        // Environment 1 is two processes: the lines before its reset, then those after.
        std::vector<std::pair<int, int>> spans = {{0, steps}};
        if (e == 1) {
            // The first process gets 70 lines and prints 71 observations, the second gets 79 and
            // prints 80. Together that is 151, the number of rows in the batch.
            spans = {{0, reset_at}, {reset_at, steps}};
        }
        // Both processes of environment 1 share this directory, so the second finds the progress
        // of the first, just as a reset does. It lies apart from the batch's own folders under
        // "data".
        const fs::path data = dir_ / "envs" / std::to_string(e);
        fs::create_directories(data);
        std::vector<std::string> seen;
        std::size_t next_line = 0;
        for (const auto& [from, to] : spans) {
            std::string input;
            // The second process gets one line fewer than its span has steps, because the reset
            // step left none. next_line runs on across both spans, so the lines after the reset
            // are picked up where the first process stopped.
            for (int i = from; i < to - (from > 0 ? 1 : 0); ++i) {
                input += alone[static_cast<std::size_t>(e)][next_line++] + "\n";
            }
            const fs::path in = dir_ / "alone.txt";
            std::ofstream(in) << input;
            const std::string command = game_.string() + " --headless --control --scene Level1" +
                                        " --seed " + std::to_string(40 + e) + " --data-dir " +
                                        data.string() + " <" + in.string() + " >" +
                                        (dir_ / "alone_out.txt").string() + " 2>/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0);
            for (const std::string& l : lines_of(read_text(dir_ / "alone_out.txt"))) {
                seen.push_back(l);
            }
        }
        ASSERT_EQ(seen.size(), rows.size()) << "environment " << e;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::vector<std::string> observed = elements_of(rows[i]);
            ASSERT_EQ(observed.size(), static_cast<std::size_t>(envs)) << rows[i];
            ASSERT_EQ(observed[static_cast<std::size_t>(e)], seen[i])
                << "environment " << e << " at step " << i;
        }
        EXPECT_TRUE(fs::exists(dir_ / "data" / std::to_string(e) / "Velmaro.dat"))
            << "each environment keeps its progress in a data directory of its own";
    }
    EXPECT_NE(rows[static_cast<std::size_t>(reset_at) + 1].find(R"([{"frame":)"),
              std::string::npos);
    // Row 71 answers the reset line sent at step 70, so environment 1 must show frame 0 there
    // while the others go on.
    EXPECT_NE(elements_of(rows[reset_at + 1])[1].find(R"({"frame":0,)"), std::string::npos)
        << "the reset environment starts again at frame 0";
}

// A bad line is answered by one error line naming the environment, the field and the value,
// and steps no environment: the next good line goes on from where the run was.
TEST_F(VelmaroCli, EnvsAnswerBadLinesWithTheFieldAndValue) {
    struct bad_line {
        std::string line;
        std::string says;
    };
    // The expected texts contain a backslash before each inner quote, because the message is
    // itself printed inside a JSON string. Too large, infinite or missing numbers, extra numbers,
    // unknown commands and a wrong number of fields each have their own answer.
    const std::vector<bad_line> cases = {
        {"1 0 0 0", R"(the line has 1 fields separated by \"|\", one for each of the 2)"},
        {"||", "the line has 3 fields"},
        {"1 0 0 0|1 0 x 0", R"(environment 1: brake \"x\" is not a value from -1 to 1)"},
        {"1 0 0 0|1 2 0 0", R"(environment 1: steer \"2\" is not a value from -1 to 1)"},
        {"1e999 0 0 0|", R"(environment 0: throttle \"1e999\" is not a value from -1 to 1)"},
        {"-.5 0 0 -1.5|", R"(environment 0: handbrake \"-1.5\" is not a value from -1 to 1)"},
        {"nan 0 0 0|", R"(environment 0:1: cannot read \"nan 0 0 0\")"},
        {"1 0 0|", "environment 0: handbrake is missing"},
        {"1 0 0 0 1|", R"(environment 0: \"1 0 0 0 1\" has more than four numbers)"},
        {"|fly away", "environment 1"},
        {"|drive speed=1", R"(unknown control \"speed\")"},
    };
    std::string input = "wait-for Tap_ToContinue 600|\n";
    for (const bad_line& c : cases) {
        input += c.line + "\n";
    }
    input += "|\n";
    const run_result r = run_fed("--headless --envs 2 --scene Level0", input);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> rows = lines_of(r.out);
    // The eleven bad lines give 14 rows: the opening observation, the answer to the first good
    // line, eleven errors and the answer to the last good line. The errors therefore start at row
    // 2.
    ASSERT_EQ(rows.size(), cases.size() + 3) << r.out;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string& row = rows[i + 2];
        EXPECT_EQ(row.rfind(R"({"event":"error","message":")", 0), 0u) << row;
        EXPECT_NE(row.find(cases[i].says), std::string::npos)
            << cases[i].line << " answered " << row;
    }
    const std::vector<std::string> before = elements_of(rows[1]);
    const std::vector<std::string> after = elements_of(rows.back());
    ASSERT_EQ(after.size(), 2u);
    // The opening {"frame": is 9 characters long, and stoull stops at the comma after the number.
    const auto frame_of = [](const std::string& o) { return std::stoull(o.substr(9)); };
    // Environment 1 is compared because its fields in both good lines are empty, so it moves one
    // frame with each. Had a bad line stepped it, the distance would be larger than 1.
    EXPECT_EQ(frame_of(after[1]), frame_of(before[1]) + 1) << "the bad lines stepped nothing";
}

// A run that ends (its quit, its frame limit) observes null, takes no orders and leaves the
// others running, until its reset starts it afresh.
TEST_F(VelmaroCli, EnvsAnEndedRunObservesNullUntilItsReset) {
    const run_result r =
        run_fed("--headless --envs 2 --scene Level0 --frames 5", "quit|\n1 0 0 0|\n|\n|\n|\n"
                                                                 "reset|\n|\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> rows = lines_of(r.out);
    ASSERT_EQ(rows.size(), 8u) << r.out;
    // Cuts an observation down to its frame: {"frame":3,"event"... becomes {"frame":3, and null
    // stays null. The search for the comma starts at 9, where the number begins.
    const auto frame_of = [](const std::string& o) {
        return o == "null" ? std::string("null") : o.substr(0, o.find(',', 9));
    };
    std::vector<std::string> seen;
    for (const std::string& row : rows) {
        const std::vector<std::string> both = elements_of(row);
        ASSERT_EQ(both.size(), 2u) << row;
        seen.push_back(frame_of(both[0]) + " " + frame_of(both[1]));
    }
    // Environment 0 quits on the first line and stays null even when it is given an action, until
    // the sixth line resets it to frame 0. Environment 1 shows frames 0 to 4, which uses up its
    // limit of five, and then stays null because the reset was not for it.
    const std::vector<std::string> expected = {R"({"frame":0 {"frame":0)", R"(null {"frame":1)",
                                               R"(null {"frame":2)",       R"(null {"frame":3)",
                                               R"(null {"frame":4)",       "null null",
                                               R"({"frame":0 null)",       R"({"frame":1 null)"};
    EXPECT_EQ(seen, expected) << "the frame limit ends environment 1 after five frames";
}

// The batch form's own options: a count from 1, and not with the options of a single run.
TEST_F(VelmaroCli, EnvsRefuseABadCountAndTheSingleRunsOptions) {
    // Zero, a negative count and one that is too large are refused, and so is a valid count
    // together with --control or --events. Each message has to name --envs, whichever of the two
    // options is in the way.
    for (const char* arguments :
         {"--envs 0", "--envs -2", "--envs 5000", "--envs 2 --control", "--envs 2 --events"}) {
        const run_result r = run(std::string("--headless ") + arguments);
        EXPECT_EQ(r.exit_code, 2) << arguments;
        EXPECT_NE(r.err.find("--envs"), std::string::npos) << arguments << ": " << r.err;
    }
    const run_result compact_alone = run("--headless --compact --frames 1");
    EXPECT_EQ(compact_alone.exit_code, 2) << "the compact form is an observation's";
    EXPECT_NE(compact_alone.err.find("--compact: needs --control or --envs"), std::string::npos)
        << compact_alone.err;
    const run_result unknown = run("--headless --envs 2 --scene Nowhere");
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_NE(unknown.err.find("Nowhere"), std::string::npos) << unknown.err;
}
