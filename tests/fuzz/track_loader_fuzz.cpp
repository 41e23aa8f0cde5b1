// Feeds arbitrary text to the track loader and lays out what it accepts: each must return or
// throw data_error, whatever the text.

#include "content/loading/data_error.hpp"
#include "content/tracks/track_file.hpp"
#include "content/tracks/track_geometry.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const content::track_data track = content::parse_track(text, "fuzz.json");
        static_cast<void>(content::build_track_geometry(track));
    } catch (const content::data_error&) {
    }
    return 0;
}
