#include "app/window_launch.hpp"

#include "app/start_scene.hpp"
#include "content/game_registry.hpp"
#include "engine/backend/sdl/frame_screenshots.hpp"
#include "engine/backend/sdl/window_app.hpp"
#include "engine/world.hpp"
#include "sdk/leaderboard_overlay.hpp"
#ifdef __EMSCRIPTEN__
#include "web/page_hooks.hpp"
#endif

namespace app {

std::optional<int> run_window(const options& o, std::string& why_not) {
    // Not on this stack: in a browser page the frame loop outlives this function.
    auto world = std::make_unique<engine::world>(engine::world_config{
        .data_dir = o.data_dir, .headless = false, .seed = o.seed, .echo_log = true});
    engine::world& w = *world;
    engine::sdl::window_settings s;
    s.frames = o.frames;
    s.autopilot = o.autopilot;
    s.start = [&o](engine::world& game) {
        content::register_game(game);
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

std::unique_ptr<engine::frame_renderer> screenshot_renderer(const options& o) {
    if (o.screenshots.empty()) {
        return nullptr;
    }
    std::map<unsigned long long, std::filesystem::path> shots;
    for (const screenshot_request& r : o.screenshots) {
        shots[r.frame] = r.file;
    }
    auto renderer = std::make_unique<engine::sdl::frame_screenshots>(std::move(shots));
    renderer->scene().set_overlay(sdk::draw_world_overlays);
    return renderer;
}

} // namespace app
