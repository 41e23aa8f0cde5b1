/*
 * Runs the game in an SDL window, played live or driven by a replay, and builds the screenshot
 * renderer for headless runs. Both window paths complete their settings before open, which takes
 * the callbacks with them, then check that a window exists, then that the game started, and only
 * after that set the overlay and enter the loop. An empty result means no window opened; other
 * refusals return code 2, so the caller does not take them for a missing display.
 */
#include "app/window_launch.hpp"

#include "app/online_link.hpp"
#include "app/replay_run.hpp"
#include "app/score_checks.hpp"
#include "app/score_transports.hpp"
#include "app/start_scene.hpp"
#include "app/telemetry_file.hpp"
#include "content/game_identity.hpp"
#include "content/game_registry.hpp"
#include "content/ghost/replay_world.hpp"
#include "content/ghost/scratch_data_dir.hpp"
#include "engine/backend/sdl/frame_screenshots.hpp"
#include "engine/backend/sdl/window_app.hpp"
#include "engine/world_services.hpp"
#include "sdk/leaderboard_overlay.hpp"

#include <iostream>
#include <memory>
#ifdef __EMSCRIPTEN__
#include "web/page_hooks.hpp"
#endif

namespace app {

#ifndef __EMSCRIPTEN__
namespace {

constexpr int refused_code = 2;

// --replay FILE in the window: the run drives the game, in a data directory of its own, and
// the cameras and the screens show it as they showed the player.
std::optional<int> watch_replay(const options& o, std::string& why_not) {
    const std::optional<velmaro::replay> run = playable_replay(o.replay);
    if (!run) {
        return refused_code;
    }
    // The comparison is exact: a run recorded at any other step is refused, however close, because
    // its inputs would be applied over different spans of time.
    if (run->frame_seconds != engine::default_frame_seconds) {
        std::cerr << "velmaro: " << o.replay.string() << " was recorded at " << run->frame_seconds
                  << " s a frame; the window runs at " << engine::default_frame_seconds << '\n';
        return refused_code;
    }
    // Declared before the world, so it is destroyed after it and the directory object outlives its
    // user.
    const content::scratch_data_dir dir("watch");
    engine::world w({.data_dir = dir.path(),
                     .title = content::game_title,
                     .headless = false,
                     .echo_log = true});
    // Both callbacks hold the same player: start begins the run on it, and replace_input then
    // takes one input after another from it.
    auto player = std::make_shared<content::replay_player>(*run);
    engine::sdl::window_settings s;
    s.frames = o.frames;
    s.start = [player](engine::world& world) {
        content::register_game(world);
        return player->begin(world);
    };
    // Overwrites the whole input, so nothing the window gathered from the keys reaches the
    // recorded run.
    s.replace_input = [player](engine::frame_input& in) { in = player->next(); };
    auto window = engine::sdl::window_app::open(w, s, why_not);
    if (!window) {
        return std::nullopt;
    }
    if (!window->game_started()) {
        return refused_code;
    }
    window->scene().set_overlay(sdk::draw_world_overlays);
    return window->run();
}

} // namespace
#endif

std::optional<int> run_window(const options& o, std::string& why_not) {
#ifndef __EMSCRIPTEN__
    if (!o.replay.empty()) {
        return watch_replay(o, why_not);
    }
#endif
    // Not on this stack: in a browser page the frame loop outlives this function.
    auto game_world =
        std::make_unique<engine::world>(engine::world_config{.data_dir = o.data_dir,
                                                             .title = content::game_title,
                                                             .headless = false,
                                                             .seed = o.seed,
                                                             .echo_log = true});
    engine::world& w = *game_world;
    engine::sdl::window_settings s;
    s.frames = o.frames;
    s.autopilot = o.autopilot;
    if (!o.telemetry.empty()) {
        // The callback outlives this block and an ofstream cannot be copied, so shared ownership
        // keeps the one open file alive for as long as the callback exists.
        std::shared_ptr<telemetry_file> telemetry;
        try {
            telemetry = std::make_shared<telemetry_file>(o.telemetry);
        } catch (const std::exception& e) {
            std::cerr << "velmaro: " << e.what() << '\n';
            return 2;
        }
        // Before a frame's input is read: what the last frame left on the screen.
        s.before_frame = [telemetry](engine::world& game, unsigned long long) {
            telemetry->write(game);
        };
    }
    // The scene comes last, so registration, score checks and the server link are done before it
    // is built. The options are held by reference and must outlive this callback.
    s.start = [&o](engine::world& game) {
        content::register_game(game);
        check_scores(game);
        link_online_scores(game, score_transports(), o.scores_server);
        return load_start_scene(game, o.scene);
    };
    auto window = engine::sdl::window_app::open(w, s, why_not);
    if (!window) {
        return std::nullopt;
    }
    if (!window->game_started()) {
        return 2;
    }
    window->scene().set_overlay(sdk::draw_world_overlays);
    window->scene().pointer().set_press_hook(sdk::world_overlays_take_press);
#ifdef __EMSCRIPTEN__
    web::attach(w, *window);
#endif
    return window->run();
}

std::unique_ptr<engine::sdl::frame_screenshots> screenshot_renderer(const options& o) {
    if (o.screenshots.empty()) {
        return nullptr;
    }
    std::map<unsigned long long, std::filesystem::path> shots;
    for (const screenshot_request& r : o.screenshots) {
        // A later request for the same frame replaces the earlier one: frame 10 to a.png, then
        // frame 10 to b.png, keeps only b.png.
        shots[r.frame] = r.file;
    }
    auto renderer = std::make_unique<engine::sdl::frame_screenshots>(std::move(shots));
    renderer->scene().set_overlay(sdk::draw_world_overlays);
    return renderer;
}

} // namespace app
