#pragma once

#include "game/replay/replay.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmaro {

// The replay file's layout version, the one written. Version 4 names the simulation that recorded
// the run where versions 1 to 3 named the build, in the same field; version 1 has no keyboard
// driver flag, versions 1 and 2 no reactive driver. Those are still read (a build's name is never
// a simulation's, so their runs are refused by name, not misread); a file of any other version is
// refused.
inline constexpr std::uint16_t replay_format_version = 4;
inline constexpr std::uint16_t oldest_replay_format_version = 1;
// The longest run a replay holds: an hour of 60 frames a second.
inline constexpr std::uint32_t most_replay_frames = 60U * 60U * 60U;
// The largest replay file read: far above an hour of input changing every frame.
inline constexpr std::size_t most_replay_file_bytes = std::size_t{64} << 20;

// A replay file that cannot be decoded; the message names the field and the byte offset,
// e.g. "replay: level name length 300 at offset 12: more than 64".
class replay_error : public std::runtime_error {
public:
    explicit replay_error(const std::string& reason)
        : std::runtime_error("replay: " + reason), reason_(reason) {}
    const std::string& reason() const noexcept { return reason_; }

private:
    std::string reason_;
};

std::vector<std::uint8_t> encode_replay(const replay& r);
// Refuses a foreign, damaged (checksum), truncated or out-of-range file with replay_error, and
// one that no real run could have made: more bytes or presses than a run of its length holds,
// a clock or time scale a level does not load with.
replay decode_replay(std::span<const std::uint8_t> bytes);
// Where the objective stands in r's file, for a refusal that names it.
std::size_t replay_objective_offset(const replay& r);

// FNV-1a over bytes: the replay's checksum and a track file's fingerprint.
std::uint64_t fingerprint_of(std::span<const std::uint8_t> bytes);

} // namespace velmaro
