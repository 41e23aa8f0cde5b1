/*
 * Decides from the decoded replay alone whether a run may count, before any time goes into
 * re-simulating it. Identity, driver and level are checked in that order, and the first to fail
 * gives the reason.
 */
#include "server/run_rules.hpp"

#include "content/tracks/track.hpp"
#include "game/replay/simulation_identity.hpp"

#include <algorithm>

namespace server {

std::string own_identity() {
    return std::string(velmaro::simulation_identity());
}

const std::string& identity_of(const velmaro::replay& run) {
    return run.simulation;
}

std::optional<std::string> identity_refusal(const velmaro::replay& run,
                                            const accepted_identities& accepted) {
    const std::string& id = identity_of(run);
    // Identities must match exactly, and an empty list accepts no run.
    if (std::find(accepted.ids.begin(), accepted.ids.end(), id) != accepted.ids.end()) {
        return std::nullopt;
    }
    return "its simulation identity \"" + id + "\" is not one this server accepts";
}

bool is_board_level(const std::string& level) {
    // The names come from the game's own track list, so a track added there is accepted here
    // without a change.
    for (int n = 0; n < content::track_count; ++n) {
        if (level == content::track_scene_name(n)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> run_refusal(const velmaro::replay& run,
                                       const accepted_identities& accepted) {
    if (auto why = identity_refusal(run, accepted)) {
        return why;
    }
    if (run.driven_by_program()) {
        return "it was driven by the autopilot or a driver, not by a player";
    }
    if (!is_board_level(run.level)) {
        return "its level is not one of the game's";
    }
    return std::nullopt;
}

} // namespace server
