#pragma once

#include "content/tracks/track_data.hpp"
#include "content/tracks/track_geometry.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The shipped tracks are the scenes "Level0" to "Level9".
inline constexpr int track_count = 10;

std::string track_scene_name(int level);

// A checked track: its data and the geometry derived from it.
struct track {
    track_data data;
    track_geometry geometry;
};

// The shipped file of a scene, in the game's data folder.
std::filesystem::path track_file_path(std::string_view scene);

// Reads, checks and lays out a track file; throws data_error naming the file, field and value.
track load_track_file(const std::filesystem::path& file);

// The same for a shipped scene, e.g. load_track("Level3").
track load_track(std::string_view scene);

// Each shipped level's kind, by level number, from its file (read, not laid out).
std::vector<velmaro::LevelType> shipped_level_types();

} // namespace content
