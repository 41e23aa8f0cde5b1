#pragma once

#include "content/tracks/track_data.hpp"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace content {

inline constexpr double min_track_width_m = 12.0;
inline constexpr double max_track_width_m = 20.0;
inline constexpr std::size_t min_centre_line_points = 4;
// Bounds far beyond the game's tracks (at most 2 km around, 550 m from the origin) that keep a
// faulty file from asking for more memory or time than a track can take.
inline constexpr std::size_t max_centre_line_points = 1000;
inline constexpr double max_track_coordinate_m = 5000.0;
inline constexpr double max_track_length_m = 20000.0;
inline constexpr std::size_t flags_per_flag_level = 12;
// Flags sit close enough to the centre line that a car driving it picks them up.
inline constexpr double max_flag_offset_m = 2.0;

// Reads a track from JSON text and checks every field; `source` names the file in errors.
// Throws data_error. Geometry (corner radii, overlaps, start placement) is checked when the
// geometry is built.
track_data parse_track(std::string_view json_text, std::string source);

// Reads and parses a track file; its scene name must match the file name.
track_data read_track_file(const std::filesystem::path& file);

} // namespace content
