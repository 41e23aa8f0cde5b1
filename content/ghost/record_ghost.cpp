/*
 * Hands one chosen run over a scene change, in a component on an object that outlives the load.
 * Both functions find that component by searching the world, so nothing outside the world points
 * at it between scenes.
 */
#include "content/ghost/record_ghost.hpp"

#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace content {

namespace {

constexpr const char* carrier_name = "Record Carrier";

record_carrier* carrier(engine::world& w) {
    const auto found = w.find_components<record_carrier>(true);
    return found.empty() ? nullptr : found.front();
}

} // namespace

void keep_record_for_next_load(engine::world& w, record_run run) {
    record_carrier* kept = carrier(w);
    if (kept == nullptr) {
        engine::game_object& holder = w.create(carrier_name);
        holder.keep_across_scene_loads();
        kept = &holder.add<record_carrier>();
    }
    kept->run = std::move(run);
}

std::optional<record_run> take_record(engine::world& w, const std::string& level) {
    record_carrier* kept = carrier(w);
    if (kept == nullptr || !kept->run) {
        return std::nullopt;
    }
    std::optional<record_run> taken;
    if (kept->run->level == level) {
        taken = std::move(kept->run);
    }
    // Drops a run kept for another level too; after the move above the optional still counts as
    // filled.
    kept->run.reset();
    return taken;
}

} // namespace content
