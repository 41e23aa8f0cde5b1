/*
 * Builds a world without a window, prints selected game events as plain sentences and lets a
 * runner step the game with the autopilot on. Control is split between two callbacks that share
 * result_frame: the event sink stores the frame in which the game ended, and the per-frame
 * callback asks the platform to quit some frames later. The game has to be registered before its
 * scene can be looked up, and the sink is set before the scene loads so that events sent during
 * loading are printed too.
 */
#include "app/headless_demo.hpp"

#include "content/game_registry.hpp"
#include "engine/backend/headless/headless_runner.hpp"
#include "engine/world.hpp"

#include <iostream>
#include <variant>

namespace app {

namespace {

constexpr const char* demo_scene = "Level0";
// Enough for the objective panel to appear, then a two-lap drive with room to spare.
constexpr int objective_wait_frames = 600;
// 21600 frames, six minutes at 60 frames a second. This bounds the demo when no result ever
// arrives.
constexpr unsigned long long demo_frame_limit = 60ULL * 60 * 6;
constexpr int frames_after_result = 150;

// The last line takes the value as a double, and std::get throws for any other alternative, so a
// new kind of event value needs its own branch above it.
std::string field_text(const engine::event_value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        return std::to_string(*i);
    }
    if (const auto* s = std::get_if<std::string_view>(&v)) {
        return std::string(*s);
    }
    if (const auto* b = std::get_if<bool>(&v)) {
        return *b ? "yes" : "no";
    }
    return std::to_string(std::get<double>(v));
}

// The first field with the key wins. A missing key gives "?", so the printed sentence stays whole
// when an event lacks it.
std::string field(std::initializer_list<engine::event_field> fields, std::string_view key) {
    for (const auto& f : fields) {
        if (f.key == key) {
            return field_text(f.value);
        }
    }
    return "?";
}

} // namespace

int run_headless_demo(const options& o) {
    engine::world w({.data_dir = o.data_dir, .headless = true, .seed = o.seed, .echo_log = false});
    content::register_game(w);
    if (!w.scenes().index_of(demo_scene)) {
        std::cout << "This build has no level to drive yet.\n";
        return 0;
    }
    // Zero means that no result has been seen yet.
    unsigned long long result_frame = 0;
    w.events().set_sink([&](std::string_view event, std::initializer_list<engine::event_field> f) {
        if (event == "lap") {
            std::cout << "Lap " << field(f, "lap") << " completed by the " << field(f, "car")
                      << "\n";
        } else if (event == "drift") {
            std::cout << "Drift of " << field(f, "points") << " points x" << field(f, "multiplier")
                      << ", level total " << field(f, "total") << "\n";
        } else if (event == "state") {
            const std::string status = field(f, "status");
            if (status == "Game_Complete" || status == "Game_Failed") {
                std::cout << (status == "Game_Complete" ? "Level complete!" : "Level failed.")
                          << "\n";
                // A later result event overwrites this and so puts off the quit.
                result_frame = w.frame_count();
            }
        } else if (event == "cash") {
            std::cout << "Cash now " << field(f, "total") << "\n";
        }
    });
    std::cout << "Headless demo: the autopilot drives " << demo_scene << ".\n";
    w.load_scene_now(demo_scene);
    engine::runner_options r;
    r.frames = demo_frame_limit;
    r.autopilot = true;
    r.run_past_script = true;
    // The script is two commands: wait for the button for up to 600 frames, then press it.
    r.script =
        engine::parse_script("wait-for Tap_ToContinue " + std::to_string(objective_wait_frames) +
                                 "\npress Tap_ToContinue\n",
                             "demo");
    engine::headless_runner runner(w, std::move(r));
    runner.after_each_frame([&](engine::world& world) {
        // With a result at frame 5000 the quit is requested once the count reads 5151, which
        // leaves time for what follows the result to play out.
        if (result_frame != 0 && world.frame_count() > result_frame + frames_after_result) {
            world.platform().request_quit();
        }
    });
    return runner.run();
}

} // namespace app
