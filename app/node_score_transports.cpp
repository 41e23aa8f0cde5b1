#include "app/score_transports.hpp"

namespace app {

// The runner under node has no fetch of the browser's: its client says it cannot reach a server.
velmaro::score_transport_factory score_transports() {
    return {};
}

} // namespace app
