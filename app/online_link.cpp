#include "app/online_link.hpp"

#include "game/leaderboard/online_scores.hpp"
#ifndef __EMSCRIPTEN__
#include "sdk/http_score_transport.hpp"
#endif

namespace app {

void link_online_scores(engine::world& w, const std::optional<std::string>& server) {
#ifdef __EMSCRIPTEN__
    velmaro::create_online_scores(w, {}, server);
#else
    velmaro::create_online_scores(w, sdk::http_score_transports(), server);
#endif
}

} // namespace app
