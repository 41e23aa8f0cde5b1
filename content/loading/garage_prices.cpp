/*
 * Turns the garage's JSON text into three flat lists and throws at the first fault. Loading reads
 * the whole file, then a price_reader made for that file name parses the text, walks its cars and
 * appends name, price and drift prices in file order. The lists are tied by position alone: car i
 * owns car_prices[i] and the drift prices from i * drift_levels_per_car on. Matching the names
 * against the cars file is a separate step that parsing does not run.
 */
#include "content/loading/garage_prices.hpp"

#include "content/loading/content_dir.hpp"
#include "content/loading/data_error.hpp"
#include "content/loading/data_file.hpp"
#include "content/loading/json_fields.hpp"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace content {
namespace {

using json = nlohmann::json;

constexpr std::array known_fields{"car", "price", "drift_prices"};

class price_reader {
public:
    explicit price_reader(std::string file) : fields_(std::move(file)) {}

    garage_prices read(std::string_view text) const {
        const json doc = fields_.parse(text);
        const json& cars = fields_.cars(doc);
        garage_prices out;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            read_car(cars[i], "cars[" + std::to_string(i) + "]", out);
        }
        return out;
    }

private:
    // Appends one name, one price and two drift prices, or throws. A throw can leave out with a
    // name and no price, but out is local to read and is dropped with it.
    void read_car(const json& j, const std::string& at, garage_prices& out) const {
        // Checked before the keys, since items() on an array would report its index "0" as an
        // unknown field.
        if (!j.is_object()) {
            fields_.fail(at, quote(j) + " is not a car's prices");
        }
        fields_.only_known_keys(j, known_fields, at, "is not a garage field");
        out.cars.push_back(fields_.text(field(j, at, "car"), at + ".car", "a car name"));
        out.car_prices.push_back(price(field(j, at, "price"), at + ".price"));

        const json& drift = field(j, at, "drift_prices");
        const std::string where = at + ".drift_prices";
        // The exact length keeps drift_prices in step with cars: one entry short would shift the
        // prices of every later car.
        if (!drift.is_array() || drift.size() != drift_levels_per_car) {
            fields_.fail(where, quote(drift) + " is not [level 1 price, level 2 price]");
        }
        for (std::size_t k = 0; k < drift.size(); ++k) {
            out.drift_prices.push_back(price(drift[k], where + "[" + std::to_string(k) + "]"));
        }
    }

    // The reference points into the parsed document, so it lasts only as long as doc in read.
    const json& field(const json& j, const std::string& at, const char* key) const {
        return fields_.require(j, key, at + "." + key);
    }

    int price(const json& v, const std::string& where) const {
        const std::int64_t n = fields_.integer(v, where, "a whole number of cash");
        // Compared while still 64 bits wide: 4294967297 narrowed to int first could pass as 1.
        if (n < 0 || n > max_garage_price) {
            fields_.fail(where, quote(v) + " is outside 0 to " + std::to_string(max_garage_price));
        }
        return static_cast<int>(n);
    }

    json_fields fields_;
};

} // namespace

garage_prices parse_garage_prices(std::string_view text, const std::string& file_name) {
    return price_reader(file_name).read(text);
}

garage_prices load_garage_prices(const std::filesystem::path& file) {
    return parse_garage_prices(read_data_file(file, "cannot be read"), file.string());
}

// The sizes are compared first, so the loop may index both lists by the same i.
void check_prices_fit(const garage_prices& prices, const std::vector<std::string>& car_names,
                      const std::string& file_name) {
    if (prices.cars.size() != car_names.size()) {
        throw data_error(file_name, "cars",
                         std::to_string(prices.cars.size()) +
                             " cars priced, but the cars file has " +
                             std::to_string(car_names.size()));
    }
    for (std::size_t i = 0; i < car_names.size(); ++i) {
        if (prices.cars[i] != car_names[i]) {
            throw data_error(file_name, "cars[" + std::to_string(i) + "].car",
                             "\"" + prices.cars[i] + "\" is not the cars file's car " +
                                 std::to_string(i) + ", \"" + car_names[i] + "\"");
        }
    }
}

std::filesystem::path garage_prices_file() {
    return content_dir() / "garage.json";
}

} // namespace content
