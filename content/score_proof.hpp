#pragma once

#include "engine/world_fwd.hpp"
#include "sdk/game_services_stand_in.hpp"

#include <filesystem>

namespace content {

// Scores that prove themselves: a score is accepted only when its replay decodes, claims that
// score, was recorded by this build on these data files, and the game's executable,
// re-simulating it headless, scores it too.
sdk::game_services_stand_in::score_check replay_score_check(std::filesystem::path game_executable);

} // namespace content
