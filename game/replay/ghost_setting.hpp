#pragma once

namespace engine {
class preferences;
}

namespace velmaro {

// Whether a level with a best run shows its ghost: kept in the preferences under "Ghost",
// on until the player switches it off.
bool ghost_shown(const engine::preferences& prefs);
// Stores the switch and flushes the preferences.
void set_ghost_shown(engine::preferences& prefs, bool shown);

} // namespace velmaro
