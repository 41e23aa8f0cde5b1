// The window's frame time and start-up time at 1280x720, frames unpaced so their cost shows.
//   window_bench [QUALITY] [SCENE] [SHOT_FRAME...]
// Without a scene: two cars drifting round an oval with skid marks and smoke. With one (say
// Level3): the game's level, its objective dialogue tapped away and the autopilot driving
// against the opponent. Quality 5 unless given. Run it under `xvfb-run -a` where there is no
// display. Prints the median frame time over the frames after the first second, and the game's
// start-up: the built game started afresh several times, from its spawn to its first frame on
// the screen. Each SHOT_FRAME saves that frame's picture as the game's F12 does, into
// the benchmark's data directory (to look at what the timed frames draw).

#include "bench/game_startup.hpp"
#include "bench/table.hpp"
#include "content/game_registry.hpp"
#include "engine/backend/sdl/renderer_hints.hpp"
#include "engine/backend/sdl/window_app.hpp"
#include "engine/ui.hpp"
#include "testbed/render_scenes.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <sched.h>
#include <stdexcept>

namespace {

constexpr int window_width = 1280;
constexpr int window_height = 720;
constexpr unsigned long long measured_frames = 900;
constexpr std::size_t warm_up_frames = 60;
constexpr float lap_radians_per_second = 0.5f;
constexpr float drift_degrees = 25;
constexpr float radius_x = 38;
constexpr float radius_y = 20;
constexpr int startup_runs = 9;

// Drives a car round the oval, sideways, with its marks and smoke on.
class oval_driver : public engine::component {
public:
    oval_driver(render_scenes::car_parts parts, float start)
        : parts_(std::move(parts)), angle_(start) {}

    void start() override {
        for (auto* t : parts_.trails) {
            t->emitting = true;
        }
        for (auto* e : parts_.smoke) {
            e->emitting = true;
        }
    }
    void update() override {
        angle_ += lap_radians_per_second * world().delta_time();
        const float x = radius_x * std::cos(angle_);
        const float y = radius_y * std::sin(angle_);
        const float heading = std::atan2(radius_y * std::cos(angle_), -radius_x * std::sin(angle_));
        object().set_position({x, y, 0});
        object().set_rotation(heading / engine::degrees_to_radians - 90 + drift_degrees);
    }

private:
    render_scenes::car_parts parts_;
    float angle_;
};

void build_oval(engine::world& w) {
    render_scenes::build_track(w);
    render_scenes::add_camera(w, {0, 0, 0}, 24);
    const engine::color paints[] = {{0.9f, 0.15f, 0.1f, 1}, {0.1f, 0.35f, 0.9f, 1}};
    for (int i = 0; i < 2; ++i) {
        auto parts = render_scenes::build_car(w, {0, 0, 0}, 0, paints[i]);
        parts.root->add<oval_driver>(parts, 0.4f * static_cast<float>(i));
    }
}

// Clicks the button answering to name, once, where it shows in the window.
void click_once(engine::world& w, SDL_Window* window, const char* name, bool& done) {
    if (done) {
        return;
    }
    for (engine::button* b : w.find_components<engine::button>()) {
        auto* r = b->get<engine::ui_rect>();
        if (r == nullptr || !b->answers_to(name)) {
            continue;
        }
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        const engine::rect a = r->absolute();
        const engine::vec2 at = engine::sdl::letterbox::fit(width, height)
                                    .to_pixels({a.x + a.width / 2, a.y + a.height / 2});
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            SDL_PushEvent(&e);
        }
        done = true;
        return;
    }
}

// The game's screenshot key, as a player would press it.
void press_screenshot_key() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_F12;
        e.key.keysym.scancode = SDL_SCANCODE_F12;
        SDL_PushEvent(&e);
    }
}

// The CPU time of this process so far, all its threads (the software GL's among them).
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The median of the values after the warm-up frames.
double settled_median(std::vector<double> v) {
    if (v.size() <= warm_up_frames) {
        return 0;
    }
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(warm_up_frames));
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The cores this process may run on (fewer than the machine's under taskset).
int cores_to_run_on() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

// The frames after the warm-up, in five blocks of equal length: each block's median and 95th
// percentile are one sample of the figure.
struct frame_blocks {
    bench::spread median;
    bench::spread p95;
};

frame_blocks blocks_of(std::vector<double> frames) {
    if (frames.size() <= warm_up_frames) {
        throw std::runtime_error("too few frames");
    }
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(warm_up_frames));
    const std::size_t block = frames.size() / bench::default_repetitions;
    std::vector<double> medians;
    std::vector<double> p95s;
    for (int b = 0; b < bench::default_repetitions; ++b) {
        std::vector<double> part(frames.begin() + static_cast<std::ptrdiff_t>(b * block),
                                 frames.begin() + static_cast<std::ptrdiff_t>((b + 1) * block));
        std::sort(part.begin(), part.end());
        medians.push_back(part[part.size() / 2]);
        p95s.push_back(part[part.size() * 95 / 100]);
    }
    return {bench::spread_of(medians), bench::spread_of(p95s)};
}

// The reference for the window's frame: an empty window of the same size, flags and renderer,
// each frame only cleared and presented, unpaced.
frame_blocks empty_window_frames() {
    SDL_Window* window =
        SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width,
                         window_height, engine::sdl::desktop_window_flags);
    engine::sdl::set_renderer_hints();
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr) {
        throw std::runtime_error(std::string("no empty window: ") + SDL_GetError());
    }
    std::vector<double> frames;
    for (unsigned long long i = 0; i < measured_frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return blocks_of(frames);
}

// The middle value and the spread, as "median M ms (min A, max B)".
std::string spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return "median " + std::to_string(std::lround(v[v.size() / 2])) + " ms (min " +
           std::to_string(std::lround(v.front())) + ", max " +
           std::to_string(std::lround(v.back())) + ")";
}

// The table's rows of a run.
struct row_names {
    std::string median;
    std::string p95;
    static constexpr const char* empty_window = "empty SDL window, clear + present";
    static constexpr const char* startup = "Start to first drawn frame";
    static constexpr const char* least_program =
        "minimal SDL program to its first frame, the game's hints and window";
    static constexpr const char* p95_goal = "<= 5 ms";
    static constexpr const char* startup_goal = "<= 1.15x";
};

row_names names_of(int quality, const char* scene) {
    const std::string frame_name =
        "Window frame, " + std::to_string(window_width) + "x" + std::to_string(window_height) +
        ", quality " + std::to_string(quality) + ", " + (scene != nullptr ? scene : "oval") + ", " +
        std::to_string(cores_to_run_on()) + " cores";
    return {frame_name + ", median", frame_name + ", 95th percentile"};
}

} // namespace

int main(int argc, char** argv) {
    const int quality = argc > 1 ? std::atoi(argv[1]) : engine::max_quality_level;
    const char* scene = argc > 2 ? argv[2] : nullptr;
    const row_names rows = names_of(quality, scene);
    // What could not be measured fails the run, its rows saying why, never a figure.
    const auto not_measured = [&rows](const std::string& what) {
        std::cerr << "window_bench: " << what << "\n";
        // The table's cell takes the reason's first line; the rest went to the errors.
        const std::string why = what.substr(0, what.find('\n'));
        bench::print_unmeasured_row(rows.median, row_names::empty_window, "-", why);
        bench::print_unmeasured_row(rows.p95, row_names::empty_window, row_names::p95_goal, why);
        bench::print_unmeasured_row(row_names::startup, row_names::least_program,
                                    row_names::startup_goal, why);
        return 1;
    };
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        return not_measured("no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run it "
                            "under xvfb-run -a");
    }
    // Held to the end: an X server left without clients resets, and a game started meanwhile
    // finds no display.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return not_measured(std::string("no display: ") + SDL_GetError() +
                            "; run it under xvfb-run -a");
    }
    // First, with the environment as it was given: the game's start as a player sees it, and
    // the least SDL program's beside it.
    bench::startup_times startup;
    bench::startup_times least_startup;
    frame_blocks empty_frames;
    try {
        startup = bench::time_game_startup(bench::game_beside_this_benchmark(), startup_runs);
        least_startup =
            bench::time_game_startup(bench::sdl_first_frame_beside_this_benchmark(), startup_runs);
        empty_frames = empty_window_frames();
    } catch (const std::exception& e) {
        return not_measured(e.what());
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::world w({.data_dir = std::filesystem::temp_directory_path() / "velmaro_window_bench",
                     .headless = false,
                     .echo_log = false});
    engine::sdl::window_settings s;
    s.width = window_width;
    s.height = window_height;
    s.frames = measured_frames;
    s.paced = false;
    s.record_frame_times = true;
    s.autopilot = true;
    s.adaptive_quality = false;
    SDL_Window* window = nullptr;
    bool tapped = false;
    std::vector<unsigned long long> shots;
    for (int i = 3; i < argc; ++i) {
        shots.push_back(std::strtoull(argv[i], nullptr, 10));
    }
    double cpu_at_warm_up_ms = 0;
    s.before_frame = [&](engine::world& world, unsigned long long frame) {
        if (frame == warm_up_frames + 1) {
            cpu_at_warm_up_ms = process_cpu_ms();
        }
        // The game applies its own quality setting; the measurement holds the one asked for.
        world.platform().set_quality_level(quality);
        if (scene != nullptr) {
            click_once(world, window, "Tap_ToContinue", tapped);
        }
        if (std::find(shots.begin(), shots.end(), frame) != shots.end()) {
            press_screenshot_key();
        }
    };
    std::string why;
    auto app = engine::sdl::window_app::open(w, s, why);
    if (!app) {
        return not_measured("no window: " + why + "; run it under xvfb-run -a");
    }
    window = app->window();
    w.platform().set_quality_level(quality);
    if (scene != nullptr) {
        content::register_game(w);
        if (!w.scenes().index_of(scene)) {
            return not_measured(std::string("no scene ") + scene);
        }
        w.load_scene_now(scene);
    } else {
        build_oval(w);
    }
    app->run();
    const double cpu_per_frame_ms = (process_cpu_ms() - cpu_at_warm_up_ms) /
                                    static_cast<double>(measured_frames - warm_up_frames);
    std::vector<double> frames = app->stats().frame_ms;
    if (frames.size() <= warm_up_frames) {
        return not_measured("too few frames");
    }
    const frame_blocks game_blocks = blocks_of(frames);
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(warm_up_frames));
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    const double p95 = frames[frames.size() * 95 / 100];
    std::cout << "renderer: " << app->renderer_name() << "\n"
              << "median frame time at " << window_width << "x" << window_height << ", quality "
              << quality << ", " << (scene != nullptr ? scene : "oval") << ": " << median
              << " ms (95th percentile " << p95 << " ms, " << frames.size()
              << " frames); CPU time of all threads per frame " << cpu_per_frame_ms
              << " ms (steadier than the wall clock on a shared machine)\n"
              << "start-up of the game from its spawn to its first drawn frame, " << startup_runs
              << " runs with a fresh data directory: " << spread(startup.from_spawn_ms)
              << "; by the game's own count from the window's request: "
              << spread(startup.in_game_ms) << "\n"
              << "of a frame, medians: building the draw list "
              << settled_median(app->stats().build_ms) << " ms, handing it to the renderer "
              << settled_median(app->stats().submit_ms) << " ms, presenting "
              << settled_median(app->stats().present_ms) << " ms\n";
    if (!shots.empty()) {
        std::cout << "pictures of the frames asked for: " << w.data_dir().string()
                  << "/screenshot-FRAME.png\n";
    }
    bench::print_row({rows.median, game_blocks.median, row_names::empty_window, empty_frames.median,
                      "ms", "-", false});
    bench::print_row({rows.p95, game_blocks.p95, row_names::empty_window, empty_frames.p95, "ms",
                      row_names::p95_goal, false});
    bench::print_row({row_names::startup, bench::spread_of(startup.from_spawn_ms),
                      row_names::least_program, bench::spread_of(least_startup.from_spawn_ms), "ms",
                      row_names::startup_goal, false});
    return 0;
}
