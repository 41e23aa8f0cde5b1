#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

// Where the game's data (cars, garage prices, tracks) may be, in the order it is looked for. A
// directory named on the command line or in VELMARO_CONTENT is the only one looked at: a wrong
// one is reported rather than passed over for another copy.
struct content_places {
    std::optional<std::filesystem::path> option = std::nullopt;      // --content-dir
    std::optional<std::filesystem::path> environment = std::nullopt; // VELMARO_CONTENT
    // The source tree's data, only when the program runs from its build directory.
    std::optional<std::filesystem::path> source_tree = std::nullopt;
    // The installed data: beside the program's bin/ (a relocated install), then the configured
    // data directory.
    std::vector<std::filesystem::path> installed = {};
};

struct content_search {
    std::optional<std::filesystem::path> found;
    // One line for each place refused: the place and what was wrong with it.
    std::vector<std::string> tried;
};

content_search find_content_dir(const content_places& places);

// The places for this program, the one running: `option` is --content-dir's value, if given.
content_places content_places_here(std::optional<std::filesystem::path> option);

// "the game's data cannot be found; looked in:" and the places tried, one a line.
std::string content_search_failure(const content_search& search);

// The data directory the game reads: the one use_content_dir chose at the start, else the first
// of the places above that holds the data. Throws std::runtime_error naming the places tried when
// there is none.
const std::filesystem::path& content_dir();
void use_content_dir(std::filesystem::path dir);

} // namespace content
