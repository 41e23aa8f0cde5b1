#pragma once

#include <string_view>

namespace velmaro {

// Which build of the game this is: the version and the commit it was configured from. Replays
// carry it, since only the same build re-simulates a run exactly.
std::string_view build_identity();

} // namespace velmaro
