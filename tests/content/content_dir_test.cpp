/*
 * Builds a few directories on disk and runs the search for the game's data over them, row by row,
 * comparing both the directory found and the messages about places refused. Further tests check
 * how those messages are joined into one failure text, and that the suite itself reads the source
 * tree's data.
 */
#include "content/loading/content_dir.hpp"
#include "support/scratch_dir.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Scratch places: a good data directory, one without the cars file, a plain file and nothing.
struct places_on_disk {
    // Members are initialised in the order they are declared, so root must stay first: the other
    // paths are built from it.
    fs::path root = test_support::scratch_dir();
    fs::path good = root / "good";
    fs::path other_good = root / "other_good";
    fs::path empty = root / "empty";
    fs::path file = root / "file";
    // Never created, so that it stands for a place that does not exist.
    fs::path missing = root / "missing";

    places_on_disk() {
        for (const fs::path& d : {good, other_good, empty}) {
            fs::create_directories(d);
        }
        std::ofstream(good / "cars.json") << "[]";
        // As valid as good, so a search that took the places in the wrong order would return this
        // path and the row would show it.
        std::ofstream(other_good / "cars.json") << "[]";
        std::ofstream(file) << "x";
    }
};

TEST(ContentDir, TakesTheFirstPlaceThatHoldsTheDataAndNamesEveryOneRefused) {
    const places_on_disk d;
    struct row {
        const char* what;
        content::content_places places;
        std::optional<fs::path> found;
        std::vector<std::string> tried;
    };
    // Places a row does not name keep their defaults. A found directory can still come with
    // messages: the row with the installed data in order passes over a missing source tree and a
    // plain file before it reaches good.
    const row rows[] = {
        {"the option wins over the environment",
         {.option = d.good, .environment = d.other_good},
         d.good,
         {}},
        {"a wrong option is reported, not passed over",
         {.option = d.missing, .environment = d.good, .installed = {d.other_good}},
         std::nullopt,
         {"--content-dir " + d.missing.string() + ": no such directory"}},
        {"the environment when no option is given", {.environment = d.good}, d.good, {}},
        {"an environment directory without the cars file",
         {.environment = d.empty},
         std::nullopt,
         {"VELMARO_CONTENT=" + d.empty.string() + ": no cars.json in it"}},
        {"the source tree before the installed data",
         {.source_tree = d.good, .installed = {d.other_good}},
         d.good,
         {}},
        {"the installed data in order",
         {.source_tree = d.missing, .installed = {d.file, d.good}},
         d.good,
         {d.missing.string() + " (the source tree): no such directory",
          d.file.string() + " (installed): not a directory"}},
        {"nowhere",
         {.installed = {d.missing}},
         std::nullopt,
         {d.missing.string() + " (installed): no such directory"}},
    };
    for (const row& r : rows) {
        const content::content_search s = content::find_content_dir(r.places);
        EXPECT_EQ(s.found, r.found) << r.what;
        EXPECT_EQ(s.tried, r.tried) << r.what;
    }
}

TEST(ContentDir, TheFailureNamesEachPlaceOnItsOwnLine) {
    // Made by hand, so the text is checked without touching the disk.
    const content::content_search s{std::nullopt, {"a: no such directory", "b: not a directory"}};
    EXPECT_EQ(content::content_search_failure(s),
              "the game's data cannot be found; looked in:\n  a: no such directory\n  b: not a "
              "directory");
}

TEST(ContentDir, TheSuiteReadsTheSourceTreesData) {
    EXPECT_TRUE(fs::is_regular_file(content::content_dir() / "cars.json"));
    EXPECT_EQ(content::content_places_here(std::nullopt).source_tree, content::content_dir());
}

} // namespace
