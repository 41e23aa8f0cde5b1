#include "sdk/game_services_settings.hpp"

namespace sdk {

namespace {

void read_frames(const engine::preferences& prefs, engine::log& log, const std::string& key,
                 int& out) {
    if (!prefs.has_key(key)) {
        return;
    }
    const int value = prefs.get_int(key);
    if (value < 0) {
        log.error("sdk settings: " + key + " = " + std::to_string(value) +
                  " is negative; keeping " + std::to_string(out));
        return;
    }
    out = value;
}

} // namespace

game_services_settings read_game_services_settings(const engine::preferences& prefs,
                                                   engine::log& log) {
    game_services_settings s;
    if (const std::string key = "sdk.games.sign_in_succeeds"; prefs.has_key(key)) {
        s.sign_in_succeeds = prefs.get_int(key) != 0;
    }
    read_frames(prefs, log, "sdk.games.sign_in_frames", s.sign_in_frames);
    read_frames(prefs, log, "sdk.games.leaderboard_frames", s.leaderboard_frames);
    if (const std::string key = "sdk.games.player"; prefs.has_key(key)) {
        const std::string name = prefs.get_string(key);
        if (name.empty()) {
            log.error("sdk settings: " + key + " is empty; keeping \"" + s.player_name + "\"");
        } else {
            s.player_name = name;
        }
    }
    return s;
}

} // namespace sdk
