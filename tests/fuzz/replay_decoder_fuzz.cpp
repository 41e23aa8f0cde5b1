// Feeds arbitrary bytes to the replay decoder: it must return a replay or throw replay_error,
// and a decoded replay must come back unchanged through the encoder.

#include "game/replay/replay_codec.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const std::span<const std::uint8_t> bytes(data, size);
        const velmaro::replay r = velmaro::decode_replay(bytes);
        const auto again = velmaro::encode_replay(r);
        if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) {
            std::abort();
        }
    } catch (const velmaro::replay_error&) {
    }
    return 0;
}
