/*
 * Finds the directory that holds the game's data and remembers it for the rest of the run. The
 * candidates are gathered from the command line, the environment and the program's own location,
 * put in order, and tested until one is accepted; each refusal is kept with its reason for the
 * error message. A directory set through use_content_dir comes before all of this and skips the
 * search.
 */
#include "content/loading/content_dir.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace content {

namespace {

namespace fs = std::filesystem;

// Every data directory holds the cars file; its absence means the wrong directory.
constexpr const char* marker_file = "cars.json";

// Why `dir` cannot be the data directory, or nothing when it can.
std::optional<std::string> refusal(const fs::path& dir) {
    // With an error code the file tests return false instead of throwing, so a place that cannot
    // be examined is refused like a missing one and the search goes on.
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        return "no such directory";
    }
    if (!fs::is_directory(dir, ec)) {
        return "not a directory";
    }
    const fs::path marker = dir / marker_file;
    if (!fs::is_regular_file(marker, ec)) {
        return std::string("no ") + marker_file + " in it";
    }
    // Being a regular file does not mean it may be read, so the marker is opened to find out.
    if (!std::ifstream(marker).is_open()) {
        return std::string(marker_file) + " cannot be read";
    }
    return std::nullopt;
}

struct place {
    std::string label;
    fs::path dir;
};

// Each label is written for the failure message, and says where the candidate came from as well as
// its path.
std::vector<place> places_in_order(const content_places& p) {
    if (p.option) {
        return {{"--content-dir " + p.option->string(), *p.option}};
    }
    if (p.environment) {
        return {{"VELMARO_CONTENT=" + p.environment->string(), *p.environment}};
    }
    std::vector<place> all;
    if (p.source_tree) {
        all.push_back({p.source_tree->string() + " (the source tree)", *p.source_tree});
    }
    for (const fs::path& dir : p.installed) {
        all.push_back({dir.string() + " (installed)", dir});
    }
    return all;
}

fs::path running_program() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An empty path means the program's location is unknown; the caller then leaves out the places
    // derived from it.
    return ec ? fs::path() : exe;
}

// Whether `path` lies inside `dir`, both taken as written.
bool lies_inside(const fs::path& path, const fs::path& dir) {
    // Whole path components are compared: from /a/build, the path /a/build/bin/game gives bin/game
    // and is inside, while /a/build2/game gives ../build2/game and is not. An empty result means
    // the two cannot be related.
    const fs::path rest = path.lexically_relative(dir);
    return !rest.empty() && *rest.begin() != "..";
}

std::optional<fs::path>& chosen_dir() {
    static std::optional<fs::path> dir;
    return dir;
}

} // namespace

content_search find_content_dir(const content_places& places) {
    content_search search;
    for (const place& p : places_in_order(places)) {
        if (const auto why = refusal(p.dir)) {
            search.tried.push_back(p.label + ": " + *why);
            continue;
        }
        search.found = p.dir;
        break;
    }
    return search;
}

content_places content_places_here(std::optional<std::filesystem::path> option) {
    content_places p;
    p.option = std::move(option);
    // A variable that is set but empty counts as not set, so the search goes on to the usual
    // places.
    if (const char* env = std::getenv("VELMARO_CONTENT"); env != nullptr && *env != '\0') {
        p.environment = fs::path(env);
    }
    const fs::path exe = running_program();
    if (!exe.empty() && lies_inside(exe, VELMARO_BUILD_DIR)) {
        p.source_tree = fs::path(VELMARO_SOURCE_CONTENT);
    }
    if (!exe.empty()) {
        // Normalising removes the ".." steps, so the comparison below can recognise the configured
        // directory when both name the same place.
        p.installed.push_back((exe.parent_path() / VELMARO_CONTENT_FROM_BIN).lexically_normal());
    }
    const fs::path configured(VELMARO_INSTALLED_CONTENT);
    // Added just once, so a failure message does not list the same directory twice.
    if (p.installed.empty() || p.installed.front() != configured) {
        p.installed.push_back(configured);
    }
    return p;
}

std::string content_search_failure(const content_search& search) {
    std::string text = "the game's data cannot be found; looked in:";
    for (const std::string& line : search.tried) {
        text += "\n  " + line;
    }
    return text;
}

const std::filesystem::path& content_dir() {
    // Asked on each call, before the stored search result, so a chosen directory wins even after a
    // search has been made.
    if (const auto& dir = chosen_dir()) {
        return *dir;
    }
    // Looked up once; thread-safe however many readers ask first.
    static const fs::path found = [] {
        const content_search search = find_content_dir(content_places_here(std::nullopt));
        if (!search.found) {
            // Throwing here leaves the static unset, so the next call searches again instead of
            // returning an empty path.
            throw std::runtime_error(content_search_failure(search));
        }
        return *search.found;
    }();
    return found;
}

// The directory is taken as given, without the marker test. Call it before other threads read the
// data: the stored path has no lock, and content_dir hands out references to it that a later call
// would change.
void use_content_dir(std::filesystem::path dir) {
    chosen_dir() = std::move(dir);
}

} // namespace content
