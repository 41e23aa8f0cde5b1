#include "engine/backend/sdl/window_app.hpp"
#include "engine/ui.hpp"
#include "render/test_scenes.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

// These open a real window: ctest runs them under `xvfb-run -a`; without a display they skip.

namespace {

// Records what the engine's input saw, frame by frame.
class input_probe : public engine::component {
public:
    std::vector<engine::driving_axes> axes;
    int back_keys = 0;
    int camera_keys = 0;
    int quits = 0;

    void update() override {
        axes.push_back(world().input().axes());
        back_keys += world().input().key_down(engine::key::back) ? 1 : 0;
        camera_keys += world().input().key_down(engine::key::camera) ? 1 : 0;
    }
    void on_application_quit() override { ++quits; }
};

void push_key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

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
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display (ctest runs this under xvfb-run)";
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

TEST_F(WindowUnderX, KeysAndClicksReachTheGameAndClosingQuitsCleanly) {
    const auto data_dir = std::filesystem::path(::testing::TempDir()) / "window_under_x";
    std::filesystem::remove_all(data_dir);
    engine::world w({data_dir, false, 0, false});
    render_scenes::build_track(w);
    render_scenes::add_camera(w, {0, 0, 0}, 25);
    auto& probe = w.create("probe").add<input_probe>();
    auto& ok = render_scenes::ui_object(w, "ok", {900, 480, 120, 120});
    auto& button = ok.add<engine::button>("ok", [] {});
    engine::sdl::window_settings s;
    s.width = 640;
    s.height = 360;
    s.frames = 60;
    s.paced = false;
    SDL_Window* window = nullptr;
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
            push_key(SDLK_F12, true);
            push_key(SDLK_F12, false);
            break;
        case 8: {
            // The middle of the window, whatever size full screen left it: the "ok" button.
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(window, &width, &height);
            push_click(width / 2, height / 2);
            push_click(2, 2); // a corner: nothing there
            break;
        }
        case 10: {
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
    EXPECT_EQ(app->run(), 0);
    EXPECT_TRUE(w.has_quit());
    EXPECT_EQ(w.frame_count(), 10u) << "the frame of the close request is the last";
    EXPECT_EQ(probe.quits, 1);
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

} // namespace
