#include "content/loading/data_file.hpp"

#include "content/loading/data_error.hpp"
#include "engine/files.hpp"

#include <system_error>

namespace content {

namespace {

// The largest data file is a few kilobytes; one far larger is not the game's.
constexpr std::size_t max_data_file_bytes = std::size_t{4} << 20;

} // namespace

std::string read_data_file(const std::filesystem::path& file, const std::string& problem) {
    try {
        const std::vector<std::uint8_t> bytes = engine::read_file(file, max_data_file_bytes);
        return {bytes.begin(), bytes.end()};
    } catch (const std::system_error& e) {
        throw data_error(file.string(), "(file)", problem + " (" + e.code().message() + ")");
    }
}

} // namespace content
