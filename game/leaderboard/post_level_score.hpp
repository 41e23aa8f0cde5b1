#pragma once

#include "engine/world.hpp"

namespace velmaro {

// Called at a completed level with its drift total: a total that beats the one stored under
// "ScoreToPost" (or the first one) is stored, written to disk and submitted through
// LeaderboardManager::OnAddScoreToLeaderBorad. A lower or equal total changes nothing.
void post_level_score(engine::world& world, int total);

} // namespace velmaro
