#pragma once

#include "game/replay/replay.hpp"

#include <optional>
#include <string>
#include <vector>

namespace server {

// The simulation identities whose runs this server ranks.
struct accepted_identities {
    std::vector<std::string> ids;
};

// The identity this server was built with: the one it accepts unless told more.
std::string own_identity();
// What a run's identity is read from. The one place the check looks at the replay.
const std::string& identity_of(const velmaro::replay& run);
// Why the run's identity is not accepted; nullopt when it is.
std::optional<std::string> identity_refusal(const velmaro::replay& run,
                                            const accepted_identities& accepted);
// The runs the game's leaderboards have: "Level0" to "Level9".
bool is_board_level(const std::string& level);
// Why the run cannot count before it is re-simulated (identity, driver, level); nullopt when
// it may.
std::optional<std::string> run_refusal(const velmaro::replay& run,
                                       const accepted_identities& accepted);

} // namespace server
