/*
 * Ties the sign-in events of the game services to the sending of one stored score. On start the
 * manager subscribes to the service's events and then signs in; the success event stores the games
 * client and sends a score still marked pending. The static submission reads score and replay
 * through the last started manager's world, and clears the pending mark once the service gives any
 * reply but not_signed_in.
 */
#include "game/leaderboard/leaderboard_manager.hpp"

#include "engine/game_object.hpp"
#include "engine/world_services.hpp"
#include "game/replay/replay_files.hpp"

#include <cstdint>

namespace velmaro {

namespace {

constexpr const char* sign_in_success_event = "onSignInSuccess";
constexpr const char* event_separator = "----***-------";
constexpr const char* default_leaderboard_id = "velmaro.drift_total";

} // namespace

std::string LeaderboardManager::leaderboard = default_leaderboard_id;
engine::handle<LeaderboardManager> LeaderboardManager::live_;

void LeaderboardManager::start() {
    // Set before signing in, because submit_pending_score sends nothing unless this manager is the
    // live one.
    live_ = this;
    googleService = game_services_client::shared();
    if (googleService == nullptr) {
        services().log().error(object().name() +
                               ": LeaderboardManager: no game services client is installed");
        return;
    }
    // The service may outlive this scene: a later event must not reach a destroyed manager.
    googleService->subscribe_events([self = engine::handle<LeaderboardManager>(this)](
                                        const std::string& name, const std::string& data) {
        if (LeaderboardManager* m = self.get()) {
            m->onGoogleEvent(name, data);
        }
    });
    // Comes after the subscription, so that a success event raised during the sign-in call itself
    // is still received.
    Login();
}

void LeaderboardManager::Login() {
    googleService->sign_in();
}

void LeaderboardManager::onGoogleEvent(const std::string& eventName, const std::string& data) {
    services().log().message(eventName + event_separator + data);
    if (eventName == sign_in_success_event) {
        // From here on signed_in() returns true.
        game = &googleService->games();
        submit_pending_score();
    }
}

// Picks up a score that met not_signed_in: the mark stayed 1, so the next success event sends it.
// With several managers subscribed, the check against live() lets just one of them send.
void LeaderboardManager::submit_pending_score() {
    if (live() == this && services().preferences().get_int(score_pending_key, 0) != 0) {
        OnAddScoreToLeaderBorad();
    }
}

void LeaderboardManager::log_refusal(const std::string& request, service_reply reply) {
    if (reply != service_reply::done) {
        services().log().warning("Leaderboard \"" + leaderboard + "\": " + request +
                                 " refused: " + to_string(reply));
    }
}

void LeaderboardManager::OnShowLeaderBoard() {
    game_services_client* client = game_services_client::shared();
    if (client == nullptr) {
        services().log().error("Leaderboard \"" + leaderboard +
                               "\": show refused: no game services client is installed");
        return;
    }
    log_refusal("show", client->games().show_leaderboard(leaderboard));
}

void LeaderboardManager::OnAddScoreToLeaderBorad() {
    LeaderboardManager* m = live();
    if (m == nullptr) {
        return;
    }
    game_services_client* services = game_services_client::shared();
    // Goes through m because the function is static, and because the local client named services
    // hides the member function of that name.
    const std::int64_t score = m->services().preferences().get_int(score_to_post_key, 0);
    if (services == nullptr) {
        m->services().log().error("Leaderboard \"" + leaderboard + "\": score " +
                                  std::to_string(score) +
                                  " refused: no game services client is installed");
        return;
    }
    const std::vector<std::uint8_t> replay =
        read_score_replay(m->services().data_dir(), m->services().log());
    const service_reply reply =
        services->games().submit_leaderboard_score(leaderboard, score, replay);
    m->log_refusal("score " + std::to_string(score), reply);
    engine::preferences& prefs = m->services().preferences();
    // A refused score is not sent again: its replay will never prove it.
    if (reply != service_reply::not_signed_in && prefs.get_int(score_pending_key, 0) != 0) {
        prefs.set_int(score_pending_key, 0);
        prefs.flush();
    }
}

} // namespace velmaro
