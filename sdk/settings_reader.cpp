/*
 * Copies preference values over the caller's existing ones, writing to out only when the key
 * exists and its value is acceptable.
 */
#include "sdk/settings_reader.hpp"

namespace sdk {

void read_flag(const engine::preferences& prefs, const std::string& key, bool& out) {
    if (prefs.has_key(key)) {
        out = prefs.get_int(key) != 0;
    }
}

void read_frames(const engine::preferences& prefs, engine::log& log, const std::string& key,
                 int& out) {
    if (!prefs.has_key(key)) {
        return;
    }
    const int value = prefs.get_int(key);
    // Zero is accepted; only values below it are refused.
    if (value < 0) {
        log.error("sdk settings: " + key + " = " + std::to_string(value) +
                  " is negative; keeping " + std::to_string(out));
        return;
    }
    out = value;
}

} // namespace sdk
