/*
 * Runs a world in an SDL window: opens video, sound and a renderer, feeds input to the world frame
 * by frame, and paints what it shows. open() builds the app, running the game's own start on a
 * side job while the window is made, and then registers the app as the world's renderer. After
 * that run() repeats step(), which gathers events and requests and runs one world frame, while
 * render() builds the draw list, paints it and presents it. The two share the pending screenshot
 * and the timing statistics. The sound device and the controllers wait until the first frame has
 * been shown.
 */
#include "engine/backend/sdl/window_app.hpp"

#include "engine/backend/sdl/mixer.hpp"
#include "engine/backend/sdl/renderer_hints.hpp"
#include "engine/backend/sdl/software_frame.hpp"
#include "engine/host.hpp"
#include "engine/world.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>

namespace engine::sdl {

namespace {

using clock_type = std::chrono::steady_clock;
constexpr int min_window_width = 320;
constexpr int min_window_height = 180;
constexpr double ms_per_second = 1000;

double ms_since(clock_type::time_point t) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

bool offscreen_driver(const char* name) {
    // SDL gives a null name when no video driver is running, which counts as having no screen.
    return name == nullptr || std::strcmp(name, "offscreen") == 0 ||
           std::strcmp(name, "dummy") == 0;
}

// Without a display named in the environment SDL would only probe its drivers noisily and end on
// the offscreen one; a driver chosen explicitly is left to SDL. A page always has its canvas.
bool no_display_named() {
    return !host::in_browser() && std::getenv("DISPLAY") == nullptr &&
           std::getenv("WAYLAND_DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr;
}

// The preferences that turn the lowering of the drawing quality off ("quality.adaptive" 0) and
// set the frame budget it keeps to ("quality.frame_budget_ms").
render::adaptive_quality_settings adaptive_settings(world& w, bool allowed) {
    const render::adaptive_quality_settings defaults;
    preferences& p = w.preferences();
    // The caller's switch comes first: when it forbids the lowering, the preference cannot turn it
    // back on.
    return {allowed && p.get_int("quality.adaptive", 1) != 0,
            static_cast<double>(
                p.get_float("quality.frame_budget_ms", static_cast<float>(defaults.budget_ms)))};
}

} // namespace

// adaptive_ reads settings_, not the parameter, which has been moved from by then, so settings_
// has to be initialised before it. opened_ starts the clock for the start-up time and for the
// seconds given to adaptive_.
window_app::window_app(world& w, window_settings settings)
    : world_(w), settings_(std::move(settings)), input_([&w] {
          key_bindings keys;
          keys.load(w.data_dir(), w.log());
          return keys;
      }()),
      adaptive_(adaptive_settings(w, settings_.adaptive_quality)), opened_(clock_type::now()) {}

// Returns null with why_not filled in when there is no usable screen, window or renderer. An
// exception from the start callback passes through to the caller instead.
std::unique_ptr<window_app> window_app::open(world& w, window_settings settings,
                                             std::string& why_not) {
    std::unique_ptr<window_app> app(new window_app(w, std::move(settings)));
    if (!app->open_video(why_not)) {
        return nullptr;
    }
    // Before the start, so the sounds the first scene plays as it loads reach the mixer; its
    // device opens after the first frame.
    app->open_audio();
    // The world is the start's alone until it is done: nothing below touches it before the join.
    // What the start throws is thrown here, after the join.
    bool started = true;
    std::exception_ptr start_failure;
    host::side_job start;
    if (app->settings_.start) {
        start = host::side_job([&] {
            try {
                started = app->settings_.start(w);
            } catch (...) {
                start_failure = std::current_exception();
            }
        });
    }
    const bool drawn = app->make_renderer(why_not);
    // The job writes to locals of this function by reference, so it is joined before any return,
    // even when make_renderer() has failed.
    start.join();
    // Checked before the renderer's result: if both went wrong, the caller gets the start's
    // exception rather than null.
    if (start_failure) {
        std::rethrow_exception(start_failure);
    }
    // A start that returns false does not make open() fail; the result is only kept here. Without
    // a start callback it stays true.
    app->game_started_ = started;
    if (!drawn) {
        return nullptr;
    }
    w.log().message("Window drawn with the \"" + app->renderer_name() + "\" renderer");
    w.set_renderer(app.get());
    return app;
}

bool window_app::open_video(std::string& why_not) {
    if (no_display_named()) {
        why_not = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why_not = SDL_GetError();
        return false;
    }
    // SDL can initialise successfully and still have settled on a driver that shows nothing, so
    // success above is not enough.
    if (offscreen_driver(SDL_GetCurrentVideoDriver())) {
        // The message is put together before the subsystem is shut down, while SDL still has a
        // current driver to name.
        why_not = std::string("only the \"") +
                  (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") +
                  "\" video driver is available";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

void window_app::open_audio() {
    if (!settings_.audio) {
        return;
    }
    mixer_ = std::make_unique<mixer>(world_.log(), world_.audio().clips());
    world_.audio().set_output(mixer_.get());
}

bool window_app::make_renderer(std::string& why_not) {
    // A page's canvas follows the browser window at the screen's own pixel density.
    const Uint32 flags = desktop_window_flags | (host::in_browser() ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    window_ = SDL_CreateWindow(world_.title().c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, settings_.width, settings_.height, flags);
    if (window_ == nullptr) {
        why_not = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, min_window_width, min_window_height);
    set_renderer_hints();
    // Index -1 lets SDL pick the first driver that offers the wanted flags. Software rendering is
    // tried only when no accelerated renderer can be made, and why_not then reports the error of
    // this second attempt.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        why_not = SDL_GetError();
        return false;
    }
    painter_ = std::make_unique<sdl_painter>(renderer_);
    return true;
}

// Takes things down from the user to the used: the world lets go of the renderer and the mixer
// before they are destroyed, and the painter goes before the SDL renderer it was built on, which
// goes before its window.
window_app::~window_app() {
    world_.set_renderer(nullptr);
    // The output is cleared only if it is still this mixer, so one set by somebody else since
    // stays in place.
    if (mixer_ && world_.audio().output() == mixer_.get()) {
        world_.audio().set_output(nullptr);
    }
    mixer_.reset();
    painter_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_EnableScreenSaver();
    input_.close_controllers();
    if (controllers_open_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string window_app::renderer_name() const {
    SDL_RendererInfo info{};
    if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0) {
        return "none";
    }
    return info.name;
}

// Relates the window's size in points to the renderer's output in pixels, which differ on dense
// screens: 2560 pixels across 1280 points give 2 pixels per point. The divisor is kept at 1 or
// more, so a window of no size does not divide by zero.
window_geometry window_app::geometry() const {
    int pw = 1;
    int ph = 1;
    int ww = 1;
    int wh = 1;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    window_geometry g;
    g.box = letterbox::fit(pw, ph);
    g.pixels_per_point_x = static_cast<float>(pw) / static_cast<float>(std::max(ww, 1));
    g.pixels_per_point_y = static_cast<float>(ph) / static_cast<float>(std::max(wh, 1));
    g.width_points = ww;
    g.height_points = wh;
    return g;
}

void window_app::toggle_fullscreen() {
    // The state is asked of SDL rather than remembered here. The desktop flag contains the plain
    // fullscreen bit, so either kind of fullscreen counts as full.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void window_app::honour_sleep_timeout() {
    const bool awake = world_.platform().sleep_timeout() == sleep_never;
    // Called on every step, but SDL is told only when the wish changes. Any timeout other than
    // sleep_never lets the screen saver run.
    if (screen_kept_awake_ == awake) {
        return;
    }
    screen_kept_awake_ = awake;
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

// Reads back the frame just painted and writes it as a PNG named after the world's frame count.
// Failures are logged and not thrown, so a screenshot that cannot be saved does not end the game.
void window_app::save_screenshot(int width, int height) {
    const auto file =
        world_.data_dir() / ("screenshot-" + std::to_string(world_.frame_count()) + ".png");
    if (!world_.data_dir_writable()) {
        world_.log().warning("Screenshot not saved: " + world_.why_data_dir_unwritten());
        return;
    }
    try {
        rgba_image p(width, height);
        // ABGR8888 names the channels from the highest bits down, so on a little-endian machine
        // the bytes lie in memory as red, green, blue, alpha.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, p.bytes().data(),
                                 width * rgba_image::channels) != 0) {
            world_.log().error(std::string("Screenshot failed: ") + SDL_GetError());
            return;
        }
        std::filesystem::create_directories(world_.data_dir());
        write_png(file, p);
        world_.log().message("Screenshot saved to " + file.string());
    } catch (const std::exception& e) {
        world_.log().error(e.what());
    }
}

void window_app::render(world& w) {
    const auto started = clock_type::now();
    scene_.advance(w);
    const window_geometry g = geometry();
    int pw = 0;
    int ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    const std::vector<vec2> fingers = input_.fingers();
    render::frame_context ctx;
    // The size of one output pixel in layout units: 0.5 at a scale of 2.
    ctx.pixel = 1 / g.box.scale;
    ctx.touch_controls = input_.touch_mode() && w.input().driving();
    // The context only points at the local list, so it must not be kept beyond this call.
    ctx.fingers = &fingers;
    scene_.paint(w, list_, ctx);
    const auto built = clock_type::now();
    painter_->paint(list_, g.box, pw, ph);
    if (screenshot_pending_) {
        // Taken after painting but before presenting, since the back buffer's contents are not
        // defined once it has been presented.
        screenshot_pending_ = false;
        save_screenshot(pw, ph);
    }
    const auto submitted = clock_type::now();
    SDL_RenderPresent(renderer_);
    // Three spans that follow each other: advancing the scene and building the list, painting it
    // (with the screenshot, if one was taken), and presenting, which includes any wait for the
    // display.
    if (settings_.record_frame_times) {
        stats_.build_ms.push_back(
            std::chrono::duration<double, std::milli>(built - started).count());
        stats_.submit_ms.push_back(
            std::chrono::duration<double, std::milli>(submitted - built).count());
        stats_.present_ms.push_back(ms_since(submitted));
    }
    if (!drawn_once_) {
        drawn_once_ = true;
        stats_.startup_ms = ms_since(opened_);
        w.log().message("First frame drawn " + std::to_string(std::lround(stats_.startup_ms)) +
                        " ms after the window was asked for");
        // Not before: opening a sound device takes milliseconds, and on a machine of few cores
        // making the clips would slow the start down.
        if (mixer_) {
            if (mixer_->open_device()) {
                mixer_->start_making_clips();
            } else {
                // Without a device the world's sounds no longer go to the mixer, and its clips are
                // not made. The mixer object itself lives on until the destructor.
                w.audio().set_output(nullptr);
            }
        }
        // Nor the controllers: SDL reports those plugged in as added once it looks for them.
        controllers_open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!controllers_open_) {
            w.log().message(std::string("No game controllers: ") + SDL_GetError());
        }
    }
}

bool window_app::step() {
    // Tested before any work, so a limit of 0 runs no frame, and with a limit of 3 the step that
    // finds three frames counted ends the run.
    if (settings_.frames && world_.frame_count() >= *settings_.frames) {
        return false;
    }
    const auto started = clock_type::now();
    if (settings_.before_frame) {
        // The callback gets the number of the frame about to run: 11 when 10 have been counted.
        settings_.before_frame(world_, world_.frame_count() + 1);
    }
    // One geometry serves all events of this step. A resize among them shows in render(), which
    // measures again.
    const window_geometry g = geometry();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        input_.handle(e, world_, g, scene_.pointer());
    }
    const window_requests r = input_.take_requests();
    if (r.quit) {
        // Quitting does not cut the step short: the frame still runs, and its result decides
        // whether the loop goes on.
        world_.platform().request_quit();
    }
    if (r.fullscreen) {
        toggle_fullscreen();
    }
    // Set before the world's frame so that render() can find it. It is overwritten on each step,
    // so a request that no render() took up is dropped.
    screenshot_pending_ = r.screenshot;
    honour_sleep_timeout();
    if (mixer_) {
        mixer_->set_listener_volume(world_.audio().listener_volume());
    }
    frame_input in = input_.take_frame();
    in.autopilot = settings_.autopilot;
    // Comes last, so the callback sees the gathered input with the autopilot setting already in
    // it.
    if (settings_.replace_input) {
        settings_.replace_input(in);
    }
    const bool running = world_.run_frame(in, default_frame_seconds);
    // Covers the callbacks, the events and the world's frame, and is what adaptive_ judges the
    // speed by.
    const double frame_ms = ms_since(started);
    if (settings_.record_frame_times) {
        stats_.frame_ms.push_back(frame_ms);
    }
    const double seconds_open = ms_since(opened_) / ms_per_second;
    // An empty answer leaves the quality level as it is.
    if (const auto lower =
            adaptive_.frame_done(seconds_open, frame_ms, world_.platform().quality_level())) {
        world_.platform().set_quality_level(*lower);
        world_.log().message(adaptive_.last_change());
    }
    return running;
}

int window_app::run() {
    // The result of step() tells the loop whether to go on; run() itself returns 0 however the run
    // came to its end.
    host::run_frame_loop([this] { return step(); }, settings_.paced);
    return 0;
}

} // namespace engine::sdl
