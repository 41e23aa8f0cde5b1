#include "game/replay/simulation_identity.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The files the build digested into the identity, as the build wrote them down.
std::vector<std::string> digested_files() {
    std::ifstream in(std::string(VELMARO_BINARY_DIR) + "/game/simulation_files.txt");
    std::vector<std::string> files;
    for (std::string line; std::getline(in, line);) {
        files.push_back(line);
    }
    return files;
}

TEST(SimulationIdentity, NamesADigest) {
    const std::string id(velmaro::simulation_identity());
    const std::string prefix = "velmaro-sim-";
    constexpr std::size_t digest_digits = 16;
    ASSERT_EQ(id.size(), prefix.size() + digest_digits) << id;
    EXPECT_TRUE(id.starts_with(prefix)) << id;
    EXPECT_TRUE(std::all_of(id.begin() + static_cast<std::ptrdiff_t>(prefix.size()), id.end(),
                            [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        << id;
}

// What decides a run is in the digest, by its path in the tree; what cannot decide one (the
// tests, the page, anything built) is not, so the desktop and the browser builds of one tree
// name the same simulation.
TEST(SimulationIdentity, DigestsWhatDecidesARunAndNothingElse) {
    const std::vector<std::string> files = digested_files();
    ASSERT_FALSE(files.empty()) << "no list of digested files in " << VELMARO_BINARY_DIR;
    const auto has = [&](const std::string& f) {
        return std::find(files.begin(), files.end(), f) != files.end();
    };
    std::vector<std::string> wanted = {"CMakeLists.txt",
                                       "maths/maths.hpp",
                                       "maths/CMakeLists.txt",
                                       "geometry/vec2.hpp",
                                       "engine/physics/box2d_world.cpp",
                                       "engine/box2d.cmake",
                                       "vehicle/vehicle_controller.cpp",
                                       "game/level_play/game_manager.cpp",
                                       "content/data/cars.json"};
    for (int level = 0; level < 10; ++level) {
        wanted.push_back("content/data/tracks/Level" + std::to_string(level) + ".json");
    }
    for (const std::string& f : wanted) {
        EXPECT_TRUE(has(f)) << f;
    }
    for (const std::string source : {"/box2d.dsc", "/musl.dsc"}) {
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const std::string& f) {
            return f.ends_with(source);
        })) << source;
    }
    for (const std::string& f : files) {
        EXPECT_FALSE(f.starts_with("tests/") || f.starts_with("web/") || f.starts_with("build/"))
            << f;
    }
}

} // namespace
