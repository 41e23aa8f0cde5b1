#include "content/loading/course_fingerprint.hpp"

#include "content/loading/car_catalog.hpp"
#include "engine/files.hpp"
#include "game/replay/replay_codec.hpp"

namespace content {

namespace {

// The shipped data files are a few tens of kilobytes.
constexpr std::size_t most_data_file_bytes = std::size_t{16} << 20;

} // namespace

std::uint64_t course_fingerprint(const std::filesystem::path& track_file) {
    std::vector<std::uint8_t> bytes = engine::read_file(track_file, most_data_file_bytes);
    const std::vector<std::uint8_t> cars = engine::read_file(cars_file(), most_data_file_bytes);
    bytes.insert(bytes.end(), cars.begin(), cars.end());
    return velmaro::fingerprint_of(bytes);
}

} // namespace content
