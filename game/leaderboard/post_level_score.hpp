#pragma once

#include "engine/world_fwd.hpp"

namespace velmaro {

// Called at a completed level with its drift total: a total that beats the one stored under
// "ScoreToPost" (or the first one) is stored as pending, written to disk and submitted through
// LeaderboardManager::OnAddScoreToLeaderBorad. A lower or equal total changes nothing, but a
// stored score still pending is submitted again. A run kept as its level's best goes to the
// online scores' queue (when ONLINE SCORES is on).
void post_level_score(engine::world& world, int total);

} // namespace velmaro
