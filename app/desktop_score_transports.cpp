/*
 * Builds the game's score transports from the SDK's HTTP implementation.
 */
#include "app/score_transports.hpp"
#include "sdk/http_score_transport.hpp"

namespace app {

velmaro::score_transport_factory score_transports() {
    return sdk::http_score_transports();
}

} // namespace app
