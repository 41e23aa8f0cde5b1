#pragma once

#include "vehicle/car_spec.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The garage's cars in index order: the file's "cars" array, each with name, colour
// ("#rrggbb"), top_speed_kmh, acceleration (m/s² pulling away), grip (tyre friction), brakes
// (m/s²), mass (kg) and size ([width, length] in m). A faulty file is refused with a
// content::data_error naming the file, the field and the value.
std::vector<vehicle::car_spec> load_cars(const std::filesystem::path& file);
std::vector<vehicle::car_spec> parse_cars(std::string_view text, const std::string& file_name);

// The cars file shipped with the game.
std::filesystem::path cars_file();

} // namespace content
