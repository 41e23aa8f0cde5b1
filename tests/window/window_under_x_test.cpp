/*
 * Opens real SDL windows on an X display and checks a whole run: start, frames, input, sound
 * device, screenshot, telemetry and exit. Most tests build a world, fill in window_settings, call
 * window_app::open, which runs the start function, and then run() for a limited number of frames.
 * Input is pushed into SDL's event queue from before_frame, so it takes the same way as a user's.
 * The last two tests start the built game as a separate process and judge it by its exit code, its
 * error output and the files it leaves.
 */
#include "engine/backend/sdl/window_app.hpp"
#include "engine/ui.hpp"
#include "support/scratch_dir.hpp"
#include "testbed/render_scenes.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

// These open a real window: ctest runs them under `xvfb-run -a`; without a display they skip.

namespace {

// Records what the engine's input saw, frame by frame.
class input_probe : public engine::component {
public:
    std::vector<engine::driving_axes> axes;
    int back_keys = 0;
    int camera_keys = 0;
    int quits = 0;

    // Adds one entry of axes for each frame, which lets a test look up a frame by index. The key
    // counters rise only in the frame of a press, so they count presses and not frames held.
    void update() override {
        axes.push_back(world().input().axes());
        back_keys += world().input().key_down(engine::key::back) ? 1 : 0;
        camera_keys += world().input().key_down(engine::key::camera) ? 1 : 0;
    }
    void on_application_quit() override { ++quits; }
};

// Counts the frames its object saw.
class frame_counter : public engine::component {
public:
    int updates = 0;
    void update() override { ++updates; }
};

// A start that registers one scene, whose object counts frames, and loads it.
bool start_counting_scene(engine::world& w) {
    w.scenes().add("Counting",
                   [](engine::world& world) { world.create("counter").add<frame_counter>(); });
    w.load_scene_now("Counting");
    w.log().message("counting scene loaded");
    return true;
}

// The frame limit ends run() by itself, and without pacing the frames follow one another as fast
// as they can be drawn.
engine::sdl::window_settings small_unpaced_window(unsigned long long frames) {
    engine::sdl::window_settings s;
    s.width = 640;
    s.height = 360;
    s.frames = frames;
    s.paced = false;
    return s;
}

// Gives the index of the first captured line that begins with the prefix, or -1 if there is none;
// rfind from position 0 tries only the start of the line. Comparing two indices tells which line
// was logged first.
int log_index(const engine::log& log, const std::string& prefix) {
    const auto& all = log.captured();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].text.rfind(prefix, 0) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

struct game_run {
    int exit_code = -1;
    std::string err;
};

// Runs the built game in a window on the test's display.
game_run run_game(const std::filesystem::path& data_dir, const std::string& arguments) {
    const auto game = std::filesystem::path(VELMARO_BINARY_DIR) / "app" / "velmaro";
    const auto err = data_dir / "err.txt";
    const std::string command = game.string() + " --data-dir " + (data_dir / "data").string() +
                                " " + arguments + " 2>" + err.string() + " </dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    // A run that did not end by a normal exit gives -1, which matches none of the codes the tests
    // expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// Goes through SDL's queue, so the window's own event loop picks it up. The scancode is filled in
// to match the key code, as in a real key event.
void push_key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

// A press and a release at the same place, in window pixels rather than layout units.
void push_click(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

class WindowUnderX : public ::testing::Test {
protected:
    // An X server left without clients resets and refuses the next window for a moment: the
    // suite keeps a connection of its own open from its first test to its last.
    static void SetUpTestSuite() {
        if (std::getenv("DISPLAY") != nullptr) {
            // Remembers whether the connection was made, so that the teardown gives back only what
            // was taken.
            holds_display_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        }
    }
    static void TearDownTestSuite() {
        if (holds_display_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    static inline bool holds_display_ = false;

    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display (ctest runs this under xvfb-run)";
        }
        // SDL's dummy driver opens without sound hardware. The variable also reaches the game that
        // run_game starts, since a child process inherits the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

TEST_F(WindowUnderX, KeysAndClicksReachTheGameAndClosingQuitsCleanly) {
    const auto data_dir = test_support::scratch_dir();
    engine::world w(
        {.data_dir = data_dir, .title = "Input probe", .headless = false, .echo_log = false});
    render_scenes::build_track(w);
    render_scenes::add_camera(w, {0, 0, 0}, 25);
    auto& probe = w.create("probe").add<input_probe>();
    // The box is centred on (960, 540), the middle of the layout, so a click in the middle of the
    // window hits it at any window size.
    auto& ok = render_scenes::ui_object(w, "ok", {900, 480, 120, 120});
    auto& button = ok.add<engine::button>("ok", [] {});
    engine::sdl::window_settings s;
    s.width = 640;
    s.height = 360;
    s.frames = 60;
    s.paced = false;
    // The callback has to be set before the window exists, so it captures this variable by
    // reference; it is filled in after open() and before run().
    SDL_Window* window = nullptr;
    // Called before the frame of that number, so what is pushed here is seen in the same frame.
    // Keys pressed at 3 and released at 6 are held for frames 3, 4 and 5.
    s.before_frame = [&window](engine::world&, unsigned long long frame) {
        switch (frame) {
        case 3:
            push_key(SDLK_RIGHT, true);
            push_key(SDLK_w, true);
            break;
        case 6:
            push_key(SDLK_RIGHT, false);
            push_key(SDLK_w, false);
            push_key(SDLK_ESCAPE, true);
            push_key(SDLK_c, true);
            break;
        case 4:
        case 5:
            push_key(SDLK_F11, true); // full screen and back
            push_key(SDLK_F11, false);
            break;
        case 2:
            // The frame number ends up in the file name: pressed at frame 2, it gives the
            // screenshot-2.png looked for at the end.
            push_key(SDLK_F12, true);
            push_key(SDLK_F12, false);
            break;
        case 8: {
            // The middle of the window, whatever size full screen left it: the "ok" button.
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(window, &width, &height);
            push_click(width / 2, height / 2);
            // Together with the click above it shows that position matters: two clicks are sent,
            // and the button must count one.
            push_click(2, 2); // a corner: nothing there
            break;
        }
        case 10: {
            // Asks to close long before the limit of 60 frames, so a count of 10 shows that the
            // request ended the run and not the limit.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            break;
        }
        default:
            break;
        }
    };
    std::string why;
    auto app = engine::sdl::window_app::open(w, s, why);
    ASSERT_TRUE(app) << why;
    window = app->window();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Input probe") << "the world's title";
    EXPECT_EQ(app->run(), 0);
    EXPECT_TRUE(w.has_quit());
    EXPECT_EQ(w.frame_count(), 10u) << "the frame of the close request is the last";
    EXPECT_EQ(probe.quits, 1);
    // The checks below read up to index 5, so fewer than six entries must stop the test here.
    ASSERT_GE(probe.axes.size(), 6u);
    // axes[i] is what frame i + 1 saw.
    EXPECT_EQ(probe.axes[1].steer, 0) << "nothing held before frame 3";
    EXPECT_EQ(probe.axes[2].steer, 1);
    EXPECT_EQ(probe.axes[2].throttle, 1);
    EXPECT_EQ(probe.axes[5].steer, 0) << "released keys stop driving";
    EXPECT_EQ(probe.back_keys, 1);
    EXPECT_EQ(probe.camera_keys, 1);
    EXPECT_EQ(button.presses(), 1);
    EXPECT_GT(app->stats().startup_ms, 0);
    EXPECT_TRUE(std::filesystem::exists(data_dir / "screenshot-2.png"))
        << "F12 saves the frame into the data directory";
}

TEST_F(WindowUnderX, TheStartLoadsItsSceneBeforeTheFirstFrameAndItsLinesAreLogged) {
    const auto data_dir = test_support::scratch_dir();
    engine::world w({.data_dir = data_dir, .headless = false, .echo_log = false});
    engine::sdl::window_settings s = small_unpaced_window(3);
    s.start = start_counting_scene;
    std::string why;
    auto app = engine::sdl::window_app::open(w, s, why);
    ASSERT_TRUE(app) << why;
    EXPECT_TRUE(app->game_started());
    EXPECT_EQ(w.active_scene_name(), "Counting") << "loaded before open returns";
    EXPECT_EQ(w.log().count("counting scene loaded"), 1);
    // The window line is already in the log when open() returns, before run() has drawn anything.
    EXPECT_GE(log_index(w.log(), "Window drawn with the \""), 0);
    EXPECT_EQ(app->run(), 0);
    ASSERT_NE(w.find("counter"), nullptr);
    // Three frames give three updates: loading the scene inside open() does not count as one.
    EXPECT_EQ(w.find("counter")->get<frame_counter>()->updates, 3);
    // A missing first frame line would give -1 and fail here too, since the window line has been
    // found above.
    EXPECT_GT(log_index(w.log(), "First frame drawn "), log_index(w.log(), "Window drawn with"));
    EXPECT_EQ(w.log().count_errors(), 0);
}

// The sound device is opened once the first frame is on the screen: the start waits for none.
TEST_F(WindowUnderX, TheSoundDeviceOpensAfterTheFirstFrame) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no window of an earlier test left it open";
    engine::world w(
        {.data_dir = test_support::scratch_dir(), .headless = false, .echo_log = false});
    engine::sdl::window_settings s = small_unpaced_window(2);
    s.start = start_counting_scene;
    std::string why;
    auto app = engine::sdl::window_app::open(w, s, why);
    ASSERT_TRUE(app) << why;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "not while the window and its game are made";
    EXPECT_NE(w.audio().output(), nullptr) << "what the first scene plays is kept for it";
    EXPECT_EQ(app->run(), 0);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_NE(w.audio().output(), nullptr) << "the dummy driver's device plays";
    // Destroys the window while the world is still alive, so the device's closing can be seen by
    // itself.
    app.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closed with the window";
}

TEST_F(WindowUnderX, AStartThatCannotStartTheGameIsReportedAndOneThatThrowsThrowsFromOpen) {
    const auto data_dir = test_support::scratch_dir();
    {
        engine::world w({.data_dir = data_dir, .headless = false, .echo_log = false});
        engine::sdl::window_settings s = small_unpaced_window(1);
        // A start that returns false does not make open() fail: the window is still there, and
        // only game_started() tells the difference.
        s.start = [](engine::world&) { return false; };
        std::string why;
        auto app = engine::sdl::window_app::open(w, s, why);
        ASSERT_TRUE(app) << why;
        EXPECT_FALSE(app->game_started());
    }
    engine::world w({.data_dir = data_dir, .headless = false, .echo_log = false});
    engine::sdl::window_settings s = small_unpaced_window(1);
    s.start = [](engine::world&) -> bool { throw std::runtime_error("no such track: Level99"); };
    std::string why;
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the message and throws on, because EXPECT_THROW sees only
                // the type.
                engine::sdl::window_app::open(w, s, why);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "no such track: Level99");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_TRUE(w.run_frame()) << "the failed window leaves nothing of it in the world";
}

// The game itself: its boot runs beside the window's making and its first frame is drawn; an
// unknown first scene is still refused.
TEST_F(WindowUnderX, TheGameBootsAndDrawsInItsWindowAndRefusesAnUnknownFirstScene) {
    const auto dir = test_support::scratch_dir();
    const game_run played = run_game(dir, "--frames 3");
    EXPECT_EQ(played.exit_code, 0) << played.err;
    // The data directory is new, so the error about the missing save file is expected in a good
    // run; the boot then writes that file, which is checked below.
    for (const char* line : {"[sdk] admob initialised with application id velmaro-admob-app",
                             "[error] File Velmaro.dat Not Found!", "Window drawn with the \"",
                             "First frame drawn "}) {
        EXPECT_NE(played.err.find(line), std::string::npos) << line << " in\n" << played.err;
    }
    EXPECT_EQ(played.err.find("no display"), std::string::npos) << played.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "Velmaro.dat")) << "the boot saved";

    // Uses the same directory again; the error file is overwritten, so the missing "First frame
    // drawn" speaks for this run alone.
    const game_run refused = run_game(dir, "--frames 3 --scene NoSuchScene");
    EXPECT_EQ(refused.exit_code, 2) << refused.err;
    EXPECT_NE(refused.err.find("scene \"NoSuchScene\" is not in the build list"), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.err.find("First frame drawn"), std::string::npos) << refused.err;
}

// In the window the telemetry file gets a line before each frame: what the frames before it
// left on the screen, the car's state among it once the level is up.
TEST_F(WindowUnderX, TheWindowWritesATelemetryLineForEveryFrame) {
    const auto dir = test_support::scratch_dir();
    const auto file = dir / "telemetry.jsonl";
    const game_run played =
        run_game(dir, "--frames 40 --scene Level0 --telemetry " + file.string());
    ASSERT_EQ(played.exit_code, 0) << played.err;
    std::ifstream in(file);
    std::string line;
    std::vector<std::string> seen;
    while (std::getline(in, line)) {
        seen.push_back(line);
    }
    ASSERT_EQ(seen.size(), 40u);
    EXPECT_EQ(seen.front().rfind(R"({"frame":0,"event":"observe")", 0), 0u) << seen.front();
    EXPECT_EQ(seen.back().rfind(R"({"frame":39,"event":"observe","scene":"Level0")", 0), 0u)
        << seen.back();
    // The car is looked for only in the last line, since the early ones may be written before the
    // level is up.
    EXPECT_NE(seen.back().find(R"("car":{"x":)"), std::string::npos) << seen.back();
}

} // namespace
