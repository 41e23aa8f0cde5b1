#pragma once

#include <string_view>

namespace velmaro {

// Which simulation this build runs: a digest of everything that decides a run (the simulation's
// code, the shipped track and cars files, the maths and Box2D's sources). Every build of one
// source tree, the desktop's, the browser's or a server's, names the same one, and only the same
// simulation re-simulates a recorded run exactly. `velmaro --simulation-identity` prints it.
std::string_view simulation_identity();

} // namespace velmaro
