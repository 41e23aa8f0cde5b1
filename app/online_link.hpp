#pragma once

#include "engine/world_fwd.hpp"

#include <optional>
#include <string>

namespace app {

// The game's online scores with this build's transport (cpp-httplib on the desktop; none yet
// in the browser, where fetch takes its place), on an object kept across scene loads. Nothing
// is sent or written while ONLINE SCORES is off. server: the command line's address.
void link_online_scores(engine::world& w, const std::optional<std::string>& server);

} // namespace app
