#pragma once

#include "engine/world_fwd.hpp"

#include <filesystem>

namespace content {

// What every run makes before its first scene, whichever scene that is: the ad networks and
// the ad facade, the progress store, the game services and the leaderboard, all kept across
// scene loads. The store's start-up loads (or creates) the save file and places the start-up
// ads.
void boot(engine::world& w);

// Every run of the world checks its leaderboard scores by re-simulating their runs: the boot
// step above, then the check (content/score_proof) on its game services stand-in.
void prove_scores_with(engine::world& w, std::filesystem::path game_executable);

} // namespace content
