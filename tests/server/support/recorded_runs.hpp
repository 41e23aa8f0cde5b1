#pragma once

#include "game/replay/replay.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace server_test {

std::filesystem::path game_executable();
std::filesystem::path scores_executable();

// Level0 played to its end by the player-like driver of tests/fixtures/server, recorded by the
// game built with this suite; recorded once for the whole suite.
const std::vector<std::uint8_t>& player_run();
// Level0 driven to its end by the autopilot, the same way.
const std::vector<std::uint8_t>& autopilot_run();

// The player's run with one field changed, checksum made right again.
std::vector<std::uint8_t> edited_run(const std::function<void(velmaro::replay&)>& edit);

} // namespace server_test
