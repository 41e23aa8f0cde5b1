#pragma once

#include "engine/log.hpp"
#include "engine/preferences.hpp"

#include <string>

namespace sdk {

// Frames at 60 per second.
inline constexpr int default_sign_in_frames = 30;
inline constexpr int default_leaderboard_frames = 300;
inline constexpr const char* default_player_name = "You";

// How the local game services behave. The defaults sign the player in.
struct game_services_settings {
    bool sign_in_succeeds = true;
    int sign_in_frames = default_sign_in_frames;         // frames until the sign-in outcome
    int leaderboard_frames = default_leaderboard_frames; // how long the leaderboard shows
    std::string player_name = default_player_name;       // whose scores are submitted
};

// Reads the settings from preference keys ("sdk.games.sign_in_succeeds",
// "sdk.games.sign_in_frames", "sdk.games.leaderboard_frames", "sdk.games.player"); missing keys
// keep the defaults, wrong values are logged as errors naming the key.
game_services_settings read_game_services_settings(const engine::preferences& prefs,
                                                   engine::log& log);

} // namespace sdk
