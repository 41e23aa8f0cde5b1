/*
 * Reads a file whole through a string stream, in binary mode so that line endings arrive as they
 * are stored.
 */
#include "content/data_file.hpp"

#include "content/data_error.hpp"

#include <fstream>
#include <sstream>

namespace content {

std::string read_data_file(const std::filesystem::path& file, const std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw data_error(file.string(), "(file)", problem);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace content
