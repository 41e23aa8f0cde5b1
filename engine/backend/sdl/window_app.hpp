#pragma once

#include "engine/backend/sdl/input_reader.hpp"
#include "engine/backend/sdl/sdl_painter.hpp"
#include "engine/frame_renderer.hpp"
#include "engine/render/adaptive_quality.hpp"
#include "engine/render/scene_painter.hpp"

#include <SDL.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdl {

class mixer;

struct window_settings {
    int width = 1280;
    int height = 720;
    // Stop after this many frames (tests, measurements); otherwise until the game quits.
    std::optional<unsigned long long> frames;
    // Sleep to hold 60 frames a second; off to measure how long frames take.
    bool paced = true;
    // Keep every frame's times in the stats (measurements); a game left running would pile them
    // up without end.
    bool record_frame_times = false;
    bool audio = true;
    // The driver AI drives the player's car.
    bool autopilot = false;
    // The game may lower its drawing quality when frames run over the budget (see
    // render::adaptive_quality), as the preferences allow; measurements hold theirs.
    bool adaptive_quality = true;
    // Runs before each frame's events are read, with the number of the coming frame (tests push
    // synthetic events here).
    std::function<void(world&, unsigned long long)> before_frame;
    // The game's own start (its scenes, the first scene's load): run on a thread of its own while
    // the window and its renderer are made, which take longer. False when the game cannot start.
    std::function<bool(world&)> start;
    // Replaces each frame's input from the devices (a replay being watched); the window's own
    // requests, such as closing it, still count.
    std::function<void(frame_input&)> replace_input;
};

// Frame times of a window run, in milliseconds; the lists only when the settings ask for them.
struct window_stats {
    double startup_ms = 0; // from open() to the first frame on the screen
    std::vector<double> frame_ms;
    // Where each drawn frame went: building its draw list, handing it to the renderer, and
    // presenting it (which waits for the renderer to finish).
    std::vector<double> build_ms;
    std::vector<double> submit_ms;
    std::vector<double> present_ms;
};

// The game's window: a resizable 16:9 canvas letterboxed into any size, F11 or Alt+Enter for
// full screen, 60 frames a second, keyboard, mouse, touch and game controllers, sound, F12 for a
// screenshot into the data directory, and a clean quit when the window closes.
class window_app : public frame_renderer {
public:
    // Opens the window and starts the game (the settings' start); nullptr with the reason in
    // why_not when no display can be opened. What the start throws is thrown here.
    static std::unique_ptr<window_app> open(world& w, window_settings settings,
                                            std::string& why_not);
    ~window_app() override;
    window_app(const window_app&) = delete;
    window_app& operator=(const window_app&) = delete;

    // Runs frames until the game quits or the frame limit; returns the exit code. In a browser
    // page the browser runs the frames: this does not return, and the caller's stack is unwound.
    int run();
    void render(world& w) override;

    render::scene_painter& scene() { return scene_; }
    const window_stats& stats() const { return stats_; }
    // False when the settings' start said the game cannot start.
    bool game_started() const { return game_started_; }
    SDL_Window* window() const { return window_; }
    std::string renderer_name() const;
    // Where the layout canvas lies in the window now.
    window_geometry geometry() const;

private:
    window_app(world& w, window_settings settings);
    // The steps of open(); open_video and make_renderer touch SDL only, never the world.
    bool open_video(std::string& why_not);
    void open_audio();
    bool make_renderer(std::string& why_not);
    // One frame: the events, the world's step and its drawing. False when the run is over.
    bool step();
    void toggle_fullscreen();
    void honour_sleep_timeout();
    void save_screenshot(int width, int height);

    world& world_;
    window_settings settings_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl_painter> painter_;
    std::unique_ptr<mixer> mixer_;
    input_reader input_;
    render::scene_painter scene_;
    render::draw_list list_;
    render::adaptive_quality adaptive_;
    window_stats stats_;
    std::chrono::steady_clock::time_point opened_;
    bool game_started_ = true;
    bool drawn_once_ = false;
    bool controllers_open_ = false;
    bool screenshot_pending_ = false;
    std::optional<bool> screen_kept_awake_;
};

} // namespace engine::sdl
