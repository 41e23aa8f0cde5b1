#pragma once

#include "content/ghost/ghost_path.hpp"
#include "engine/component.hpp"
#include "engine/world_fwd.hpp"

#include <optional>
#include <string>

namespace content {

// A run the level races as its ghost: a checked record the player chose, with whose it is, or
// the player's own best (no holder).
struct record_run {
    std::string level;
    std::string holder;
    ghost_path path;
};

// Carries the record from the level select through the level's load, on an object kept across
// scene loads; the level takes it when it is built.
class record_carrier : public engine::component {
public:
    std::optional<record_run> run;
};

// The next load of run.level races run; it replaces a record kept before.
void keep_record_for_next_load(engine::world& w, record_run run);
// The record kept for this level, if any; whatever was kept is gone after the call, so a
// level loaded later races the player's own best again.
std::optional<record_run> take_record(engine::world& w, const std::string& level);

} // namespace content
