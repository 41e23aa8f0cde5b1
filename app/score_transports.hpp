#pragma once

#include "game/platform/score_transport.hpp"

namespace app {

// This program's way to a score server: the desktop's HTTP, the page's fetch, none for the
// runner under node (which has no browser to fetch with). Each program links the one definition
// for where it runs.
velmaro::score_transport_factory score_transports();

} // namespace app
