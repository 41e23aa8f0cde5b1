/*
 * Starts from the defaults and lets preference keys that are present replace single fields.
 */
#include "sdk/game_services_settings.hpp"

#include "sdk/settings_reader.hpp"

namespace sdk {

game_services_settings read_game_services_settings(const engine::preferences& prefs,
                                                   engine::log& log) {
    game_services_settings s;
    read_flag(prefs, "sdk.games.sign_in_succeeds", s.sign_in_succeeds);
    read_frames(prefs, log, "sdk.games.sign_in_frames", s.sign_in_frames);
    read_frames(prefs, log, "sdk.games.leaderboard_frames", s.leaderboard_frames);
    if (const std::string key = "sdk.games.player"; prefs.has_key(key)) {
        const std::string name = prefs.get_string(key);
        // An empty name counts as a wrong value: scores are submitted under player_name, so the
        // default "You" stays and the error names the key.
        if (name.empty()) {
            log.error("sdk settings: " + key + " is empty; keeping \"" + s.player_name + "\"");
        } else {
            s.player_name = name;
        }
    }
    return s;
}

} // namespace sdk
