// Feeds arbitrary bytes to the replay decoder: it must return a replay or throw replay_error.
// A decoded file of the current version must come back unchanged through the encoder; an older
// one is written again in the current layout, which must then come back unchanged. Each input
// is decoded as it is, and again with its checksum made right, so the fields behind the
// checksum are reached too.

#include "game/replay/replay_codec.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

constexpr std::size_t checksum_bytes = sizeof(std::uint64_t);
constexpr std::size_t version_at = 4; // after the magic, little-endian

bool of_current_version(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= version_at + 2 &&
           (bytes[version_at] | (bytes[version_at + 1] << 8)) == velmaro::replay_format_version;
}

void decode_round_trip(std::span<const std::uint8_t> bytes) {
    try {
        const velmaro::replay r = velmaro::decode_replay(bytes);
        const auto again = velmaro::encode_replay(r);
        const bool unchanged =
            of_current_version(bytes)
                ? std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())
                : velmaro::encode_replay(velmaro::decode_replay(again)) == again;
        if (!unchanged) {
            std::abort();
        }
    } catch (const velmaro::replay_error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    decode_round_trip(bytes);
    if (size >= checksum_bytes) {
        std::vector<std::uint8_t> sealed(bytes.begin(), bytes.end());
        const std::uint64_t sum = velmaro::fingerprint_of(bytes.first(size - checksum_bytes));
        for (std::size_t i = 0; i < checksum_bytes; ++i) {
            sealed[size - checksum_bytes + i] = static_cast<std::uint8_t>(sum >> (8 * i));
        }
        decode_round_trip(sealed);
    }
    return 0;
}
