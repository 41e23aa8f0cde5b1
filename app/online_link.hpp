#pragma once

#include "engine/world_fwd.hpp"
#include "game/platform/score_transport.hpp"

#include <optional>
#include <string>

namespace app {

// The game's online scores over transports (the program's own, see score_transports()), on an
// object kept across scene loads. Nothing is sent or written while ONLINE SCORES is off.
// server: the command line's address.
void link_online_scores(engine::world& w, velmaro::score_transport_factory transports,
                        const std::optional<std::string>& server);

} // namespace app
