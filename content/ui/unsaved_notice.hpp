#pragma once

#include "engine/game_object.hpp"
#include "engine/ui.hpp"
#include "engine/world_fwd.hpp"

#include <string>

namespace content {

// A line that tells the player, for as long as it holds, that the last save failed and the
// progress lives only in memory; empty while the progress is saved.
engine::text& ui_unsaved_notice(engine::world& w, engine::game_object& parent,
                                const std::string& name, engine::rect area, float size);

} // namespace content
