/*
 * Runs the headless runner on small scenes and checks its exit code, its frame count, its event
 * lines and what it says on stderr. Commands come from a parsed script or line by line from a
 * control stream, and the runner turns them into the input of the frames it runs. An exit code of
 * 0 stands for a finished run, 1 for a failed script line, 2 for a failed start and 3 for output
 * that cannot be written. The last part checks the script parser alone.
 */
#include "engine/backend/headless/headless_runner.hpp"
#include "engine/backend/headless/script.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "engine/world_fixture.hpp"
#include "support/case_name.hpp"
#include "support/scratch_dir.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sstream>

namespace {

using engine_test::WorldTest;

// Shows its button after a number of frames, and records what the input phase delivered.
class screen : public engine::component {
public:
    // Compared with the frame count as unsigned, so it must not be negative: -1 would turn into
    // the largest count and keep the button hidden.
    int show_after = 0;
    engine::game_object* button_object = nullptr;
    std::vector<std::string>* journal = nullptr;

    void update() override {
        if (button_object != nullptr &&
            world().frame_count() >= static_cast<unsigned>(show_after)) {
            button_object->set_active(true);
        }
        // Written to the journal only when there is input to report, so frames without input leave
        // no entry and a test can compare the whole journal.
        const auto& in = world().input();
        if (in.back_key_down()) {
            journal->push_back("back");
        }
        if (in.autopilot()) {
            journal->push_back("autopilot");
        }
        if (in.axes().throttle != 0 || in.axes().steer != 0) {
            std::ostringstream axes;
            axes << "throttle=" << in.axes().throttle << " steer=" << in.axes().steer;
            journal->push_back(axes.str());
        }
    }
};

class Runner : public WorldTest {
protected:
    void SetUp() override {
        // The builder runs when the scene is loaded, not here, so show_button_after_ is read as it
        // stands at run().
        w_.scenes().add("Splash", [this](engine::world& w) {
            auto& s = w.create("Splash").add<screen>();
            s.journal = &journal_;
            auto& b = w.create("TapButton");
            b.add<engine::button>("Tap_ToContinue", [this] {
                journal_.push_back("tap");
                w_.load_scene("Store");
            });
            b.set_active(false);
            s.button_object = &b;
            s.show_after = show_button_after_;
        });
        w_.scenes().add("Store", [](engine::world& w) { w.create("Menu"); });
    }

    // No script at all when script is empty.
    int run(const std::optional<std::string>& script,
            std::optional<unsigned long long> frames = {}) {
        w_.load_scene_now("Splash");
        engine::runner_options o;
        o.frames = frames;
        if (script) {
            o.script = engine::parse_script(*script, "test.txt");
        }
        o.events = &events_;
        engine::headless_runner r(w_, std::move(o));
        testing::internal::CaptureStderr();
        const int code = r.run();
        errors_ = testing::internal::GetCapturedStderr();
        return code;
    }

    int show_button_after_ = 5;
    std::ostringstream events_;
    std::string errors_;
};

TEST_F(Runner, WaitAndQuitExitZeroAfterTheFramesWaited) {
    // Comments, blank lines and expect-scene take no frame, and quit ends the run before wait 100:
    // 3 + 2 = 5 frames.
    EXPECT_EQ(run("# a comment\n\nwait 3\nexpect-scene Splash\nwait 2\nquit\nwait 100\n"), 0);
    EXPECT_EQ(w_.frame_count(), 5u);
    EXPECT_EQ(errors_, "");
}

TEST_F(Runner, ScriptEndsTheRunWithoutQuit) {
    EXPECT_EQ(run("wait 4\n"), 0);
    EXPECT_EQ(w_.frame_count(), 4u);
}

TEST_F(Runner, FrameLimitStopsARunWithOrWithoutScript) {
    EXPECT_EQ(run(std::nullopt, 10), 0);
    EXPECT_EQ(w_.frame_count(), 10u);
}

// A script with nothing to do is done at once; the limit only keeps a broken runner finite.
TEST_F(Runner, AScriptOfOnlyCommentsAndBlankLinesEndsTheRun) {
    constexpr unsigned long long safety_limit = 100000;
    for (const char* script : {"", "# only a note\n", "\n  \n\t\n", "# a\n\n# b\r\n"}) {
        EXPECT_EQ(run(script, safety_limit), 0);
        // The four runs share one world, so 0 here means that none of them has run a frame.
        EXPECT_EQ(w_.frame_count(), 0u) << "script \"" << script << "\"";
    }
}

TEST_F(Runner, FrameLimitCutsAScriptShort) {
    // The limit falls inside wait 50. The expect-scene after it would fail, but is never reached,
    // and a run cut by its limit still exits 0.
    EXPECT_EQ(run("wait 50\nexpect-scene Store\n", 7), 0);
    EXPECT_EQ(w_.frame_count(), 7u);
}

TEST_F(Runner, FailedExpectSceneExitsNonZeroNamingTheLine) {
    EXPECT_EQ(run("wait 1\n\nexpect-scene Store\nquit\n"), 1);
    EXPECT_NE(errors_.find("script line 3 (expect-scene Store)"), std::string::npos) << errors_;
    EXPECT_NE(errors_.find("\"Splash\""), std::string::npos) << errors_;
    EXPECT_EQ(w_.frame_count(), 1u);
}

TEST_F(Runner, WaitForThenPressDrivesTheScreens) {
    // wait-for names the operation and press the object; both lead to one button. press only
    // readies the input, so wait 1 is needed to run the frame that carries it.
    EXPECT_EQ(run("wait-for Tap_ToContinue 10\npress TapButton\nwait 1\nexpect-scene Store\n"), 0)
        << errors_;
    EXPECT_EQ(take(), std::vector<std::string>{"tap"});
    // The button shows in the update of frame 5 and runs its first frame in frame 6; the press
    // goes in with frame 7.
    EXPECT_EQ(w_.frame_count(), 7u);
    EXPECT_NE(events_.str().find(R"({"frame":7,"event":"scene","name":"Store"})"),
              std::string::npos)
        << events_.str();
}

TEST_F(Runner, WaitForGivesUpAfterItsFramesNamingTheLine) {
    EXPECT_EQ(run("wait-for Tap_ToContinue 3\nquit\n"), 1);
    EXPECT_NE(errors_.find("script line 1 (wait-for Tap_ToContinue 3)"), std::string::npos)
        << errors_;
    EXPECT_EQ(w_.frame_count(), 3u);
}

TEST_F(Runner, PressOfNoActiveButtonFailsNamingTheLine) {
    EXPECT_EQ(run("wait 1\npress Tap_ToContinue\n"), 1);
    EXPECT_NE(errors_.find("script line 2 (press Tap_ToContinue)"), std::string::npos) << errors_;
}

TEST_F(Runner, KeyAndDriveCommandsReachTheInput) {
    // A command sets input and the wait after it runs the frame that delivers it. Four frames give
    // three entries: after drive off there is nothing to report.
    EXPECT_EQ(run("key back\nwait 1\ndrive autopilot\nwait 1\ndrive off\nwait 1\n"
                  "drive throttle=1 steer=-0.5 brake=0 handbrake=0\nwait 1\n"),
              0);
    EXPECT_EQ(take(), (std::vector<std::string>{"back", "autopilot", "throttle=1 steer=-0.5"}));
}

// A screen whose start code resets what a press sets, and a dialogue that can cover its
// button.
class resetting_screen : public engine::component {
public:
    std::string* state = nullptr;
    void start() override { *state = "fresh"; }
};

class RunnerReach : public WorldTest {
protected:
    void SetUp() override {
        w_.scenes().add("Screen", [this](engine::world& w) {
            w.create("Screen").add<resetting_screen>().state = &state_;
            auto& b = w.create("Go");
            b.add<engine::ui_rect>(engine::rect{100, 100, 200, 100});
            b.add<engine::button>("Go", [this] { state_ = "pressed"; });
            auto& dim = w.create("Dialogue");
            dim.add<engine::ui_rect>(engine::rect{0, 0, 1920, 1080});
            // Covers the whole screen and is made after Go, so while shown it puts Go out of
            // reach.
            dim.add<engine::image>().blocks_pointer = true;
            // Read when the scene is built, so a test sets dialogue_open_ before run().
            dim.set_active(dialogue_open_);
        });
    }

    int run(const std::string& script) {
        w_.load_scene_now("Screen");
        engine::runner_options o;
        o.script = engine::parse_script(script, "test.txt");
        engine::headless_runner r(w_, std::move(o));
        testing::internal::CaptureStderr();
        const int code = r.run();
        errors_ = testing::internal::GetCapturedStderr();
        return code;
    }

    std::string state_;
    bool dialogue_open_ = false;
    std::string errors_;
};

TEST_F(RunnerReach, WaitForWaitsUntilTheScenesStartCodeHasRun) {
    // Go is there as soon as the scene is built, but start() runs in the first frame. A press let
    // in before that would be overwritten with "fresh".
    EXPECT_EQ(run("wait-for Go 5\npress Go\nwait 1\n"), 0) << errors_;
    EXPECT_EQ(state_, "pressed") << "the start ran before the press, not after it";
}

TEST_F(RunnerReach, APressUnderADialogueFailsNamingTheLineAndWaitForWaitsForItToClose) {
    dialogue_open_ = true;
    // Two frames first, so start() has run and the cover is the only thing that holds the press
    // back.
    EXPECT_EQ(run("wait 2\npress Go\n"), 1);
    EXPECT_NE(errors_.find("script line 2 (press Go): the button \"Go\" is under a dialogue or "
                           "an ad"),
              std::string::npos)
        << errors_;
    EXPECT_EQ(state_, "fresh");

    // The scene is loaded anew with the dialogue open, and nothing closes it, so wait-for runs out
    // of its 3 frames.
    EXPECT_EQ(run("wait-for Go 3\n"), 1);
    EXPECT_NE(errors_.find("script line 1 (wait-for Go 3): the button \"Go\" is under"),
              std::string::npos)
        << errors_;
}

// A run that loads its first scene itself, over a boot step that logs and may throw.
struct start_run {
    int code = -1;
    std::string events;
    int errors = 0;
};

// Starts the runner on a world with nothing loaded and gathers its code, events and error count.
// The boot step logs before it may throw, so the boot line is in the log either way. Two frames
// are allowed: a good start runs both, a failed one none.
start_run run_from(const std::string& scene, bool boot_fails) {
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    w.set_boot_step([boot_fails](engine::world& world) {
        world.log().message("booting");
        if (boot_fails) {
            throw std::runtime_error("no ad network");
        }
    });
    w.scenes().add("First", [](engine::world& world) { world.create("Menu"); });
    w.scenes().add("Broken", [](engine::world&) { throw std::runtime_error("bad track"); });
    w.log().warning("before the runner");
    std::ostringstream events;
    engine::runner_options o;
    o.frames = 2;
    o.events = &events;
    o.start_scene = scene;
    start_run result;
    {
        engine::headless_runner r(w, std::move(o));
        result.code = r.run();
    }
    result.events = events.str();
    result.errors = w.log().count_errors();
    if (result.code == 0) {
        EXPECT_EQ(w.frame_count(), 2u);
    } else {
        EXPECT_EQ(w.frame_count(), 0u) << "no frame runs after a failed start";
    }
    return result;
}

// Lines of input made as they are read, so the input itself takes no memory.
class endless_lines : public std::streambuf {
public:
    endless_lines(std::string line, unsigned long long count)
        : line_(std::move(line) + "\n"), left_(count) {}

protected:
    // Called when the line has been read to its end. It points the reader at the same bytes again
    // and counts one line down, until none are left and it reports the end of the input.
    int_type underflow() override {
        if (left_ == 0) {
            return traits_type::eof();
        }
        --left_;
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        // to_int_type keeps a byte with its high bit set from being taken for eof.
        return traits_type::to_int_type(line_[0]);
    }

private:
    // The read pointers point into this string, so it must not change or move while a stream reads
    // from it.
    std::string line_;
    unsigned long long left_;
};

// Takes what is written and keeps none of it.
class discarded : public std::streambuf {
protected:
    // not_eof gives a value other than eof whatever c is, which the stream takes as success;
    // xsputn likewise claims to have written n characters.
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::size_t heap_in_use() {
    // glibc's count of bytes in blocks now allocated, so memory already freed does not count as
    // growth.
    return ::mallinfo2().uordblks;
}

// Each line read is dropped once it has run: two million steps driven from outside take no
// more memory than the first ten thousand.
TEST(RunnerControl, MemoryStaysFlatOverMillionsOfSteps) {
    constexpr unsigned long long warm_up = 10'000;
    constexpr unsigned long long steps = 2'000'000;
    // 1 MiB. A step's line is 48 bytes with its line end, so keeping two million of them would
    // take 96 MB and break this bound.
    constexpr std::size_t most_growth = 1 << 20;
    engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
    w.scenes().add("Empty", [](engine::world& world) { world.create("Nothing"); });
    discarded sink;
    std::ostream out(&sink);
    std::size_t after_warm_up = 0;
    // Both runs use one world. The short run sets the level and the long one is held to it, so the
    // cost of starting up is not taken for growth.
    for (const unsigned long long lines : {warm_up, steps}) {
        endless_lines source("drive throttle=1 steer=-0.5 brake=0 handbrake=0", lines);
        std::istream in(&source);
        engine::runner_options o;
        o.start_scene = "Empty";
        o.control_in = &in;
        o.control_out = &out;
        o.observe = [](engine::world&, std::string& line) { line += "{}"; };
        std::size_t peak = 0;
        engine::headless_runner r(w, std::move(o));
        r.after_each_frame([&](engine::world& world) {
            // Sampling each 1000th frame keeps the cost of the heap count low; the warm-up of
            // 10,000 steps still gives about ten samples.
            if (world.frame_count() % 1000 == 0) {
                peak = std::max(peak, heap_in_use());
            }
        });
        ASSERT_EQ(r.run(), 0);
        if (lines == warm_up) {
            after_warm_up = peak;
        } else {
            EXPECT_LT(peak, after_warm_up + most_growth)
                << "peak heap " << peak << " bytes after " << lines << " steps, " << after_warm_up
                << " after " << warm_up;
        }
    }
}

// A reader that is gone or a disk that is full ends the run: its lines would be lost unheard.
TEST(RunnerControl, AnOutputThatCannotBeWrittenEndsTheRunWith3) {
    // Refuses both single characters and whole strings, so the first write to a stream over it
    // fails.
    struct failing : std::streambuf {
        int_type overflow(int_type) override { return traits_type::eof(); }
        std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    };
    // Both ways out are tried: the event stream, then the replies to a control stream, with events
    // unset so that only control_out can fail.
    for (const bool control : {false, true}) {
        engine::world w({.data_dir = test_support::scratch_dir(), .echo_log = false});
        w.scenes().add("Empty", [](engine::world& world) { world.create("Nothing"); });
        failing broken;
        std::ostream out(&broken);
        std::istringstream in("\n\n\n");
        engine::runner_options o;
        o.start_scene = "Empty";
        o.frames = 3;
        o.events = &out;
        if (control) {
            o.events = nullptr;
            o.control_in = &in;
            o.control_out = &out;
            o.observe = [](engine::world&, std::string& line) { line += "{}"; };
        }
        engine::headless_runner r(w, std::move(o));
        testing::internal::CaptureStderr();
        const int code = r.run();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 3) << (control ? "control" : "events");
        EXPECT_NE(said.find("the event lines cannot be written"), std::string::npos) << said;
        // Three frames were allowed and three control lines were ready, so a run that went on
        // would show here.
        EXPECT_LE(w.frame_count(), 1u) << "the run ends at once";
    }
}

TEST(RunnerStart, EventsBeginWithFrame0TheEarlierLogTheSceneAndTheBootLines) {
    const start_run r = run_from("First", false);
    EXPECT_EQ(r.code, 0);
    // rfind from position 0 that gives 0 means starts with. The warning logged before the runner
    // was made comes first, and the scene's event comes ahead of what the boot step logs.
    EXPECT_EQ(
        r.events.rfind(R"({"frame":0,"event":"log","level":"warning","text":"before the runner"})"
                       "\n"
                       R"({"frame":0,"event":"scene","name":"First"})"
                       "\n"
                       R"({"frame":0,"event":"log","level":"message","text":"booting"})"
                       "\n",
                       0),
        0u)
        << r.events;
}

TEST(RunnerStart, AFailedBootOrFirstSceneEndsTheRunWith2BeforeAFrame) {
    const struct {
        const char* scene;
        bool boot_fails;
        // Searched for in the JSON event lines, where the quotes of the message are written with
        // backslashes, hence those in the first case.
        const char* error;
    } cases[] = {{"Broken", false, R"(Scene \"Broken\" failed to build: bad track)"},
                 {"First", true, "Boot step failed: no ad network"}};
    for (const auto& c : cases) {
        const start_run r = run_from(c.scene, c.boot_fails);
        EXPECT_EQ(r.code, 2) << c.error;
        EXPECT_EQ(r.errors, 1) << "logged once: " << c.error;
        EXPECT_NE(r.events.find(c.error), std::string::npos) << r.events;
    }
}

TEST(ScriptParser, ReadsEveryCommand) {
    const auto commands = engine::parse_script(
        "wait 3\npress Load_Level(4)\nwait-for onPauseClick 600\nkey back\ndrive autopilot\n"
        "drive off\ndrive throttle=1 steer=-0.5\nexpect-scene Level4\nquit\ndrive reactive 0.25\n",
        "s.txt");
    using k = engine::script_command::kind;
    ASSERT_EQ(commands.size(), 10u);
    EXPECT_EQ(commands[0].what, k::wait);
    EXPECT_EQ(commands[0].frames, 3);
    EXPECT_EQ(commands[1].argument, "Load_Level(4)");
    EXPECT_EQ(commands[2].what, k::wait_for);
    EXPECT_EQ(commands[2].frames, 600);
    EXPECT_EQ(commands[3].what, k::key);
    EXPECT_EQ(commands[4].what, k::drive_autopilot);
    EXPECT_EQ(commands[5].what, k::drive_off);
    EXPECT_EQ(commands[6].what, k::drive);
    EXPECT_EQ(commands[6].axes.throttle, 1);
    // -0.5 and 0.25 are exact in binary, so plain equality holds for the parsed floats.
    EXPECT_EQ(commands[6].axes.steer, -0.5f);
    EXPECT_EQ(commands[7].argument, "Level4");
    EXPECT_EQ(commands[8].what, k::quit);
    EXPECT_EQ(commands[8].line, 9);
    EXPECT_EQ(commands[9].what, k::drive_reactive);
    EXPECT_EQ(commands[9].seconds, 0.25f);
}

// Words part at any white space, as they did when a stream split them: tabs, runs of spaces,
// a carriage return left by a CR LF line end; a line of blanks is skipped and still counted.
TEST(ScriptParser, SplitsWordsAtAnyWhiteSpace) {
    const auto commands = engine::parse_script(
        "  wait\t 7 \r\n \t\n\vdrive   throttle=0.25\tsteer=-1\fbrake=0.5 \r\npress\tGo\r",
        "s.txt");
    using k = engine::script_command::kind;
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].what, k::wait);
    EXPECT_EQ(commands[0].frames, 7);
    // text keeps the line as it was written, blanks and carriage return included; only the line
    // feed is gone.
    EXPECT_EQ(commands[0].text, "  wait\t 7 \r");
    EXPECT_EQ(commands[1].what, k::drive);
    EXPECT_EQ(commands[1].line, 3);
    EXPECT_EQ(commands[1].axes.throttle, 0.25f);
    EXPECT_EQ(commands[1].axes.steer, -1.0f);
    EXPECT_EQ(commands[1].axes.brake, 0.5f);
    EXPECT_EQ(commands[2].argument, "Go");
    EXPECT_EQ(commands[2].line, 4);
}

struct bad_line {
    const char* line;
    const char* says;
};

class ScriptParserErrors : public testing::TestWithParam<bad_line> {};

TEST_P(ScriptParserErrors, NameTheFileAndTheLine) {
    const std::string source = std::string("wait 1\n# note\n\n") + GetParam().line + "\nquit\n";
    try {
        engine::parse_script(source, "smoke.txt");
        FAIL() << "accepted " << GetParam().line;
    } catch (const engine::script_error& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("smoke.txt:4: ", 0), 0u) << what;
        EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParserErrors,
    testing::Values(bad_line{"fly away", "cannot read \"fly away\""},
                    bad_line{"Wait 3", "cannot read"}, bad_line{"wait", "cannot read"},
                    bad_line{"wait x", "\"x\" is not a frame count"},
                    bad_line{"wait -1", "\"-1\" is not a frame count"},
                    bad_line{"wait 3.5", "\"3.5\" is not a frame count"},
                    bad_line{"wait 99999999999", "is not a frame count"},
                    bad_line{"wait 3 4", "unexpected \"4\""},
                    bad_line{"wait-for Tap_ToContinue", "cannot read"},
                    bad_line{"wait-for Tap_ToContinue soon", "\"soon\" is not a frame count"},
                    bad_line{"key menu", "unknown key \"menu\""},
                    bad_line{"drive throttle=2", "\"2\" is not a value from -1 to 1"},
                    bad_line{"drive throttle=nan", "\"nan\" is not a value from -1 to 1"},
                    bad_line{"drive steer=-NaN", "\"-NaN\" is not a value from -1 to 1"},
                    bad_line{"drive brake=inf", "\"inf\" is not a value from -1 to 1"},
                    bad_line{"drive speed=1", "unknown control \"speed\""},
                    bad_line{"drive throttle", "\"throttle\" is not name=value"},
                    bad_line{"drive reactive", "needs its reaction time"},
                    bad_line{"drive reactive 0", "\"0\" is not a reaction time"},
                    bad_line{"drive reactive 1.5", "\"1.5\" is not a reaction time"},
                    bad_line{"drive reactive nan", "\"nan\" is not a reaction time"},
                    bad_line{"drive reactive 0.2 0.3", "unexpected \"0.3\""},
                    bad_line{"press", "cannot read"}, bad_line{"quit now", "unexpected \"now\""}),
    test_support::named_by<&bad_line::line>{});

TEST(ScriptParser, MissingFileIsNamed) {
    try {
        engine::load_script("/nonexistent/velmaro/script.txt");
        FAIL();
    } catch (const engine::script_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/velmaro/script.txt"), std::string::npos);
    }
}

} // namespace
