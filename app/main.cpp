/*
 * Picks how the program runs from its options and returns the exit status. main parses the
 * options, finds the game's data, then goes to the batch, the window, a replay or run_headless; a
 * window that cannot open falls back to the demo. run_headless builds one world, turns the options
 * into runner settings, hangs its recorders on the runner's frames and, after the run, writes what
 * they gathered. Mistakes it finds before the first frame return 2; a picture or sound that cannot
 * be written turns a zero status into 1.
 */
#include "app/env_batch.hpp"
#include "app/headless_demo.hpp"
#include "app/online_link.hpp"
#include "app/options.hpp"
#include "app/replay_run.hpp"
#include "app/score_checks.hpp"
#include "app/score_transports.hpp"
#include "app/standard_streams.hpp"
#include "app/start_scene.hpp"
#include "app/telemetry_file.hpp"
#include "content/art/path_trace.hpp"
#include "content/control_observation.hpp"
#include "content/game_registry.hpp"
#include "content/loading/content_dir.hpp"
#include "engine/backend/headless/headless_runner.hpp"
#include "engine/world.hpp"
#if VELMARO_HAS_WINDOW
#include "app/window_launch.hpp"
#include "engine/backend/sdl/sound_recording.hpp"
#endif

#include <iostream>
#include <optional>

namespace {

int run_headless(const app::options& o) {
    engine::world w({.data_dir = o.data_dir, .headless = true, .seed = o.seed, .echo_log = true});
    content::register_game(w);
    app::check_scores(w);
    app::link_online_scores(w, app::score_transports(), o.scores_server);
#if VELMARO_HAS_WINDOW
    const auto shots = app::screenshot_renderer(o);
    w.set_renderer(shots.get());
    std::optional<engine::sdl::sound_recording> sound;
    if (!o.sound.empty()) {
        sound.emplace(w);
    }
#else
    if (!o.sound.empty()) {
        std::cerr << "velmaro: built without sound; no " << o.sound.string() << '\n';
        return 2;
    }
#endif
    engine::runner_options r;
    r.frames = o.frames;
    r.dt = o.dt;
    r.autopilot = o.autopilot;
    r.events = o.events ? &std::cout : nullptr;
    // Control lines and event lines share standard output when both are asked for.
    if (o.control) {
        r.control_in = &std::cin;
        r.control_out = &std::cout;
        r.observe = content::control_observation{o.compact};
    }
    try {
        if (!o.script.empty()) {
            r.script = engine::load_script(o.script);
        }
    } catch (const engine::script_error& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    const std::optional<std::string> start = app::start_scene_name(w, o.scene);
    if (!start) {
        return 2;
    }
    r.start_scene = *start;
    // Opened before the runner is made, so a failure here ends the program with no frame played.
    std::optional<app::telemetry_file> telemetry;
    if (!o.telemetry.empty()) {
        try {
            telemetry.emplace(o.telemetry);
        } catch (const std::exception& e) {
            std::cerr << "velmaro: " << e.what() << '\n';
            return 2;
        }
    }
    engine::headless_runner runner(w, std::move(r));
    // The callbacks added from here on hold references to locals of this function, which suffices
    // because run() returns before those go.
    if (telemetry) {
        runner.after_each_frame([&](engine::world& world) { telemetry->write(world); });
    }
    content::path_trace trace;
    if (!o.trace.empty()) {
        runner.after_each_frame([&](engine::world& world) { trace.record(world); });
    }
#if VELMARO_HAS_WINDOW
    if (sound) {
        runner.after_each_frame([&](engine::world&) { sound->after_frame(); });
    }
#endif
    int code = runner.run();
#if VELMARO_HAS_WINDOW
    // A picture that was asked for and not written fails the run, as a failed trace does.
    if (shots && shots->failed_writes() > 0 && code == 0) {
        std::cerr << "velmaro: " << shots->failed_writes() << " screenshot(s) not written\n";
        code = 1;
    }
    if (sound) {
        try {
            sound->write(o.sound);
        } catch (const std::exception& e) {
            std::cerr << "velmaro: " << e.what() << '\n';
            // An earlier failure keeps its status: only a zero becomes 1, so a run that ended with
            // 2 still returns 2.
            code = code != 0 ? code : 1;
        }
    }
#endif
    // The picture needs the whole path, so it is written only after the last frame.
    if (!o.trace.empty()) {
        try {
            trace.write_picture(o.trace);
        } catch (const std::exception& e) {
            std::cerr << "velmaro: " << e.what() << '\n';
            return code != 0 ? code : 1;
        }
    }
    return code;
}

} // namespace

int main(int argc, char** argv) {
    // Asked before any file is opened: on POSIX systems an open takes the lowest free descriptor,
    // so a closed standard output could otherwise pass for an open one.
    const bool output_open = app::standard_output_open();
    const app::options o = app::parse_options(argc, argv);
    // Nothing writes standard output through C's stdio: the streams keep buffers of their own,
    // and a control line is read from a buffer rather than a character at a time.
    std::ios::sync_with_stdio(false);
    if (!output_open && o.headless && (o.events || o.control || o.envs > 0)) {
        std::cerr << "velmaro: standard output is closed: the event lines cannot be written\n";
        return engine::output_failed_exit_code;
    }
    const content::content_search data =
        content::find_content_dir(content::content_places_here(o.content_dir));
    if (!data.found) {
        std::cerr << "velmaro: " << content::content_search_failure(data) << '\n';
        return 2;
    }
    // The directory has to be set before a mode below builds its world.
    content::use_content_dir(*data.found);
    if (o.envs > 0) {
        // Many levels driven by a program: never a window.
        return app::run_envs(o);
    }
    if (!o.headless) {
        std::string why = "built without the window";
#if VELMARO_HAS_WINDOW
        // An empty result means the window could not be used, and why holds the reason; a value is
        // the window run's exit status and ends the program.
        if (const auto code = app::run_window(o, why)) {
            return *code;
        }
#endif
        std::cerr << "velmaro: no display (" << why << "); playing a headless demo instead\n";
        return app::run_headless_demo(o);
    }
    return o.replay.empty() ? run_headless(o) : app::run_replay_headless(o);
}
