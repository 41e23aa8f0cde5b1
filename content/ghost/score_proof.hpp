#pragma once

#include "engine/world_fwd.hpp"
#include "sdk/game_services_stand_in.hpp"

#include <chrono>
#include <filesystem>

namespace content {

// Scores that prove themselves: a score is accepted only when its replay decodes, claims that
// score, was recorded by this build on these data files, and the game's executable,
// re-simulating it headless, scores it too.
// The re-simulation is killed, and the score refused, past time_limit: a real hour-long run
// takes about a second.
inline constexpr std::chrono::milliseconds score_check_time_limit{30'000};
sdk::game_services_stand_in::score_check
replay_score_check(std::filesystem::path game_executable,
                   std::chrono::milliseconds time_limit = score_check_time_limit);

} // namespace content
