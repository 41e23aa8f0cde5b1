/*
 * Sends a finished level's result down two separate paths: the run's replay to the online queue,
 * and the total to the leaderboard manager by way of the preferences. A run driven by a program
 * leaves before either. The stored score and its pending flag are flushed before the submission,
 * so a score that finds no manager is still there for a later level to submit.
 */
#include "game/leaderboard/post_level_score.hpp"

#include "engine/world.hpp"
#include "game/leaderboard/leaderboard_manager.hpp"
#include "game/leaderboard/online_scores.hpp"
#include "game/replay/replay_files.hpp"
#include "game/replay/replay_recorder.hpp"

#include <string>

namespace velmaro {

void post_level_score(engine::world& world, int total) {
    // Scores are the players': a run a driver program drove is kept as a replay only.
    const replay_recorder* recorder = replay_recorder::of(world);
    if (recorder != nullptr && recorder->driven_by_program()) {
        world.log().message("Score " + std::to_string(total) +
                            " not posted: a driver program drove the run");
        return;
    }
    // Comes before the test of the stored total, whose early return would otherwise lose a level's
    // best run that scored below that total.
    if (online_scores* online = find_online_scores(world);
        online != nullptr && recorder != nullptr && recorder->kept_as_best()) {
        online->queue_best_run(recorder->run());
    }
    engine::preferences& prefs = world.preferences();
    // The has_key test lets a first total count even at 0. With 500 stored, a total of 500 or 450
    // is no best and goes on only while the pending flag is set.
    const bool best = !prefs.has_key(score_to_post_key) || total > prefs.get_int(score_to_post_key);
    if (!best && prefs.get_int(score_pending_key, 0) == 0) {
        return;
    }
    if (best && world.data_dir_writable()) {
        keep_score_replay(world.data_dir(), world.active_scene_name(), world.log());
        prefs.set_int(score_to_post_key, total);
        prefs.set_int(score_pending_key, 1);
        prefs.flush();
    }
    const LeaderboardManager* manager = LeaderboardManager::live();
    if (manager == nullptr || &manager->world() != &world) {
        world.log().warning("ScoreToPost " + std::to_string(prefs.get_int(score_to_post_key)) +
                            " stored; not submitted: no LeaderboardManager lives");
        return;
    }
    LeaderboardManager::OnAddScoreToLeaderBorad();
}

} // namespace velmaro
