// Feeds arbitrary bytes to the save decoder: it must return a record or throw
// save_format_error, and a decoded record must survive a round trip through the encoder.

#include "game/progress/nrbf_writer.hpp"
#include "game/progress/player_data_reader.hpp"
#include "game/progress/save_format_error.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const velmaro::player_data record = velmaro::decode_player_data(std::span(data, size));
        if (velmaro::decode_player_data(velmaro::encode_player_data(record)) != record) {
            std::abort();
        }
    } catch (const velmaro::save_format_error&) {
    }
    return 0;
}
