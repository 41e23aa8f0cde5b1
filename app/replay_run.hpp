#pragma once

#include "app/options.hpp"
#include "game/replay/replay.hpp"

#include <filesystem>
#include <optional>

namespace app {

// The replay in file when this build can play it; else nothing, having said why on stderr.
std::optional<velmaro::replay> playable_replay(const std::filesystem::path& file);

// --headless --replay FILE: re-simulates the run in a data directory of its own and, with
// --events, prints its event lines (all but the log's) ending with a "result" line. Exits 0
// when the run reproduces the total it claims, 1 when it does not, 2 when the file is refused
// or cannot be re-simulated by this build (the reason on stderr).
int run_replay_headless(const options& o);

} // namespace app
