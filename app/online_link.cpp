/*
 * Passes the transports and the optional server address on to the game, which creates its online
 * scores.
 */
#include "app/online_link.hpp"

#include "game/leaderboard/online_scores.hpp"

#include <utility>

namespace app {

void link_online_scores(engine::world& w, velmaro::score_transport_factory transports,
                        const std::optional<std::string>& server) {
    velmaro::create_online_scores(w, std::move(transports), server);
}

} // namespace app
