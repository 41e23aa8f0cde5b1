#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

inline constexpr int drift_levels_per_car = 2;
inline constexpr int max_garage_price = 10'000'000;

// The garage's price lists as Store_Manager takes them: one price per car, and two drift
// upgrade prices per car (level 1 then level 2), in car index order.
struct garage_prices {
    std::vector<std::string> cars; // names, to check against the cars file
    std::vector<int> car_prices;
    std::vector<int> drift_prices;
};

// Reads the file's "cars" array: each entry {"car": name, "price": n, "drift_prices": [n, n]},
// prices whole numbers from 0 to max_garage_price. A faulty file is refused with a
// content::data_error naming the file, the field and the value.
garage_prices parse_garage_prices(std::string_view text, const std::string& file_name);
garage_prices load_garage_prices(const std::filesystem::path& file);

// Refuses prices that are not for these cars, in this order (the cars file's), naming the
// price file, the field and the car.
void check_prices_fit(const garage_prices& prices, const std::vector<std::string>& car_names,
                      const std::string& file_name);

// The price file shipped with the game.
std::filesystem::path garage_prices_file();

} // namespace content
