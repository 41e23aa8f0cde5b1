#pragma once

#include "game/replay/replay.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class log;
}

namespace velmaro {

// "<data dir>/replays/<level>-best.vrp" and "...-last.vrp".
std::filesystem::path best_replay_path(const std::filesystem::path& data_dir,
                                       std::string_view level);
std::filesystem::path last_replay_path(const std::filesystem::path& data_dir,
                                       std::string_view level);

// "<data dir>/replays/score.vrp": the replay of the score the leaderboard is sent.
std::filesystem::path score_replay_path(const std::filesystem::path& data_dir);

// Reads and decodes a replay file; throws replay_error naming the file and the fault, or
// std::system_error when it cannot be read.
replay read_replay_file(const std::filesystem::path& file);

// The total a kept run scores when it is driven again; nothing when this build cannot drive it.
using rerun_total = std::function<std::optional<std::int32_t>(const replay&)>;

// Writes a completed run as the level's last one, and as its best when it beats the best
// kept for the same build and track (or none can be read). With rerun, the kept best counts
// only for the total it scores driven again: one that does not score what it claims (a forged
// file) is replaced. Failures are logged, not thrown: a run that cannot be kept must not spoil
// the level's result. True when the run was kept as the level's best.
bool keep_completed_run(const std::filesystem::path& data_dir, const replay& run, engine::log& log,
                        const rerun_total& rerun = {});

// The level's last run becomes the replay of the score to send (logged when it cannot).
void keep_score_replay(const std::filesystem::path& data_dir, std::string_view level,
                       engine::log& log);
// The score's replay as stored; empty when there is none, or (logged) it cannot be read.
std::vector<std::uint8_t> read_score_replay(const std::filesystem::path& data_dir,
                                            engine::log& log);

} // namespace velmaro
