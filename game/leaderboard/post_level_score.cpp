#include "game/leaderboard/post_level_score.hpp"

#include "game/leaderboard/leaderboard_manager.hpp"

#include <string>

namespace velmaro {

void post_level_score(engine::world& world, int total) {
    engine::preferences& prefs = world.preferences();
    if (prefs.has_key(score_to_post_key) && total <= prefs.get_int(score_to_post_key)) {
        return;
    }
    prefs.set_int(score_to_post_key, total);
    prefs.flush();
    const LeaderboardManager* manager = LeaderboardManager::live();
    if (manager == nullptr || &manager->world() != &world) {
        world.log().warning("ScoreToPost " + std::to_string(total) +
                            " stored; not submitted: no LeaderboardManager lives");
        return;
    }
    LeaderboardManager::OnAddScoreToLeaderBorad();
}

} // namespace velmaro
