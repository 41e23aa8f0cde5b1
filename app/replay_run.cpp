/*
 * Plays a recorded run again without a window and checks that its total comes out the same.
 * playable_replay reads the file and turns away one this build cannot reproduce.
 * run_replay_headless builds a world for it, listens to its events for the result, steps to the
 * end and compares the totals. The exit status carries the verdict.
 */
#include "app/replay_run.hpp"

#include "content/game_registry.hpp"
#include "content/ghost/replay_world.hpp"
#include "content/ghost/scratch_data_dir.hpp"
#include "engine/backend/headless/json_line.hpp"
#include "game/replay/replay_codec.hpp"
#include "game/replay/replay_files.hpp"
#include "game/replay/replay_recorder.hpp"

#include <iostream>

namespace app {

namespace {

constexpr int not_reproduced_code = 1;
constexpr int refused_code = 2;

// The level's own objective, which a server ranks the run by whatever the file claims;
// "none" when no level is loaded any more.
std::string_view objective_name(const engine::world& w) {
    const velmaro::replay_recorder* level = velmaro::replay_recorder::of(w);
    if (level == nullptr) {
        return "none";
    }
    return level->run().objective == velmaro::replay_objective::time ? "time" : "drift_total";
}

bool is_result(std::string_view status) {
    return status == "Game_Complete" || status == "Game_Failed";
}

} // namespace

std::optional<velmaro::replay> playable_replay(const std::filesystem::path& file) {
    try {
        velmaro::replay run = velmaro::read_replay_file(file);
        if (const auto why = content::replay_mismatch(run)) {
            std::cerr << "velmaro: " << file.string() << " cannot be re-simulated: " << *why
                      << '\n';
            return std::nullopt;
        }
        return run;
    } catch (const std::exception& e) {
        std::cerr << "velmaro: " << e.what() << '\n';
        return std::nullopt;
    }
}

int run_replay_headless(const options& o) {
    const std::optional<velmaro::replay> run = playable_replay(o.replay);
    if (!run) {
        return refused_code;
    }
    // Declared before the replay world, so it outlives the world that uses its path.
    const content::scratch_data_dir dir("replay");
    content::replay_world again(*run, dir.path(), content::register_game);
    engine::world& w = again.world();
    std::string result = "none";
    // The sink is set before begin() so that events from loading the level are seen too. A later
    // result replaces an earlier one.
    w.events().set_sink([&](std::string_view event, std::initializer_list<engine::event_field> f) {
        for (const auto& field : f) {
            const auto* status = std::get_if<std::string_view>(&field.value);
            if (event == "state" && status != nullptr && is_result(*status)) {
                // Copied, since the text behind the event's view need not outlive this call.
                result = std::string(*status);
            }
        }
        if (o.events && event != "log") {
            std::cout << engine::event_json_line(w.frame_count(), event, f) << '\n';
        }
    });
    if (!again.begin()) {
        std::cerr << "velmaro: the level " << run->level << " of the replay did not load\n";
        return refused_code;
    }
    again.step_to_end();
    const std::int64_t total = again.total();
    // Printed before the totals are compared, so a run that does not reproduce has its result line
    // too, with both totals.
    if (o.events) {
        std::cout << engine::event_json_line(w.frame_count(), "result",
                                             {{"status", std::string_view(result)},
                                              {"total", total},
                                              {"claimed", std::int64_t{run->total}},
                                              {"objective", objective_name(w)},
                                              {"frames", std::int64_t{run->frames}}})
                  << '\n';
    }
    // The sink refers to result, which is destroyed before the world; it is taken off here so that
    // the world's teardown cannot call it.
    w.events().set_sink({});
    // A claim of 1200 that scores 1180 returns 1; the status and the objective are reported but do
    // not affect this.
    if (total != run->total) {
        std::cerr << "velmaro: the replay claims a total of " << run->total
                  << ", its re-simulation scores " << total << '\n';
        return not_reproduced_code;
    }
    return 0;
}

} // namespace app
