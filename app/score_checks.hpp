#pragma once

#include "engine/world_fwd.hpp"

namespace app {

// The game's leaderboard scores prove themselves: this executable re-simulates each one's
// replay in a process of its own. A browser page has no processes, and checks none.
void check_scores(engine::world& w);

} // namespace app
