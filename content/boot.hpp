#pragma once

#include "engine/world_fwd.hpp"

namespace content {

// What every run makes before its first scene, whichever scene that is: the ad networks and
// the ad facade, the progress store, the game services and the leaderboard, all kept across
// scene loads. The store's start-up loads (or creates) the save file and places the start-up
// ads.
void boot(engine::world& w);

} // namespace content
