#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace velmaro {

// What the service answers to a request: a player who is not signed in is refused; a score its
// replay does not prove is refused.
enum class service_reply { done, not_signed_in, refused };

const char* to_string(service_reply reply);

// Called with an event name ("onSignInSuccess", "onSignInFail"...) and its data, on the main
// thread.
using game_services_listener =
    std::function<void(const std::string& event_name, const std::string& data)>;

// The leaderboards of the signed-in player.
class games_client {
public:
    virtual ~games_client() = default;

    // Opens the service's own leaderboard screen.
    virtual service_reply show_leaderboard(const std::string& leaderboard_id) = 0;
    // A score carries the replay of the run that scored it (empty when there is none).
    virtual service_reply submit_leaderboard_score(const std::string& leaderboard_id,
                                                   std::int64_t score,
                                                   std::span<const std::uint8_t> replay) = 0;
};

// Sign-in to the game services. The outcome of a sign-in arrives later as an event.
class game_services_client {
public:
    virtual ~game_services_client() = default;

    virtual void subscribe_events(game_services_listener listener) = 0;
    // Signs in with no extra scopes.
    virtual void sign_in() = 0;
    virtual games_client& games() = 0;

    // The run's one shared client, installed by the boot step; nullptr while none is.
    static game_services_client* shared();
    // The installer removes its client again (install(nullptr)) before the client dies.
    static void install(game_services_client* client);
};

} // namespace velmaro
