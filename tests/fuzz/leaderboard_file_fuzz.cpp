// Feeds arbitrary text to the leaderboard file's reader: what it reads, written out and read
// again, gives the same boards, and the written text has no damaged line.

#include "sdk/leaderboard_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sdk::leaderboard_boards boards = sdk::parse_leaderboards(text, [](int) {});
    const std::string written = sdk::format_leaderboards(boards);
    if (sdk::parse_leaderboards(written, [](int) { std::abort(); }) != boards) {
        std::abort();
    }
    return 0;
}
