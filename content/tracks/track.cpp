/*
 * Chains path building, file reading and geometry building into one track; a data_error from the
 * reader or the builder passes straight through to the caller.
 */
#include "content/tracks/track.hpp"

#include "content/loading/content_dir.hpp"
#include "content/tracks/track_file.hpp"

namespace content {

std::string track_scene_name(int level) {
    return "Level" + std::to_string(level);
}

std::filesystem::path track_file_path(std::string_view scene) {
    return content_dir() / "tracks" / (std::string(scene) + ".json");
}

track load_track_file(const std::filesystem::path& file) {
    track_data data = read_track_file(file);
    // The geometry has to be built before the return statement moves the data away.
    track_geometry geometry = build_track_geometry(data);
    return {std::move(data), std::move(geometry)};
}

track load_track(std::string_view scene) {
    return load_track_file(track_file_path(scene));
}

std::vector<velmaro::LevelType> shipped_level_types() {
    std::vector<velmaro::LevelType> types;
    // Levels count from 0, so a type's index is its level number.
    for (int level = 0; level < track_count; ++level) {
        types.push_back(
            read_track_file(track_file_path(track_scene_name(level))).level.current_Level_Type);
    }
    return types;
}

} // namespace content
