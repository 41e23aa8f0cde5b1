/*
 * Supplies the score transports that work through the browser's fetch.
 */
#include "app/score_transports.hpp"
#include "web/fetch_transport.hpp"

namespace app {

velmaro::score_transport_factory score_transports() {
    return web::fetch_transports();
}

} // namespace app
