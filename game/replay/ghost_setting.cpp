/*
 * Keeps the ghost switch as an integer preference: switch_on is passed as the fallback, and any
 * value read other than 0 counts as on.
 */
#include "game/replay/ghost_setting.hpp"

#include "engine/preferences.hpp"

namespace velmaro {

namespace {

constexpr const char* ghost_key = "Ghost";
constexpr int switch_on = 1;
constexpr int switch_off = 0;

} // namespace

bool ghost_shown(const engine::preferences& prefs) {
    return prefs.get_int(ghost_key, switch_on) != switch_off;
}

void set_ghost_shown(engine::preferences& prefs, bool shown) {
    prefs.set_int(ghost_key, shown ? switch_on : switch_off);
    prefs.flush();
}

} // namespace velmaro
