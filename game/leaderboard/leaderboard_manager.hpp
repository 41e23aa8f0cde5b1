#pragma once

#include "engine/component.hpp"
#include "engine/handle.hpp"
#include "game/platform/game_services.hpp"

#include <string>

namespace velmaro {

inline constexpr const char* score_to_post_key = "ScoreToPost";
// 1 while the score under "ScoreToPost" has not been accepted by the service yet: it is sent
// again after the next successful sign-in, and once accepted it is not sent again.
inline constexpr const char* score_pending_key = "ScoreToPostPending";

// Signs the player in to the game services when its object starts; shows the leaderboard and
// submits the stored score. It keeps no scores of its own.
class LeaderboardManager : public engine::component {
public:
    static std::string leaderboard;

    void OnShowLeaderBoard();
    // Submits the preference "ScoreToPost" (0 when absent) through the live manager's world;
    // does nothing while no manager lives. An accepted score is no longer pending.
    static void OnAddScoreToLeaderBorad();

    // The manager whose world the static submission uses: the last one started.
    static LeaderboardManager* live() { return live_.get(); }
    bool signed_in() const { return game != nullptr; }

    void start() override;

private:
    void Login();
    void onGoogleEvent(const std::string& eventName, const std::string& data);
    void log_refusal(const std::string& request, service_reply reply);
    void submit_pending_score();

    friend class game_statics;
    static engine::handle<LeaderboardManager> live_;

    game_services_client* googleService = nullptr;
    games_client* game = nullptr;
};

} // namespace velmaro
