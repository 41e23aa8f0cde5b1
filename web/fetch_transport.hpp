#pragma once

#include "game/platform/score_transport.hpp"

namespace web {

// The browser build's transport to a score server: each request one fetch of the page's (an
// XMLHttpRequest made by emscripten), so the page's origin must be one the server names in its
// cors-origin. Replies land between frames and wait for poll().
velmaro::score_transport_factory fetch_transports();

} // namespace web
