/*
 * Reads the garage's price list from JSON and refuses it at the first thing wrong, with a
 * data_error naming the file and the path of the field, such as cars[2].drift_prices[1]. Loading
 * reads the text and passes it to the parser, where price_reader checks each car and appends it to
 * the result. check_prices_fit is a separate step for the caller, comparing the priced cars with
 * the names from the cars file.
 */
#include "content/garage_prices.hpp"

#include "content/data_error.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace content {
namespace {

using json = nlohmann::json;

constexpr std::size_t max_quoted_value_chars = 60;
constexpr std::array known_fields{"car", "price", "drift_prices"};

// Shows a value as JSON in an error message, cut short so that a large array cannot swamp it: 61
// bytes of text become the first 60 and "...".
std::string quote(const json& value) {
    std::string text = value.dump();
    if (text.size() > max_quoted_value_chars) {
        text = text.substr(0, max_quoted_value_chars) + "...";
    }
    return text;
}

class price_reader {
public:
    explicit price_reader(std::string file) : file_(std::move(file)) {}

    garage_prices read(std::string_view text) const {
        // With exceptions turned off the parser returns a discarded value for bad JSON, which is
        // reported below as a data_error like every other fault in the content.
        const json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            throw data_error(file_, "(file)", "is not valid JSON");
        }
        // The key must be known to exist before doc["cars"], because [] on a const json does not
        // add a missing key and is undefined for one.
        if (!doc.is_object() || !doc.contains("cars")) {
            throw data_error(file_, "cars", "missing: the file needs a \"cars\" array");
        }
        const json& cars = doc["cars"];
        if (!cars.is_array() || cars.empty()) {
            throw data_error(file_, "cars", quote(cars) + " is not a list of cars");
        }
        garage_prices out;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            read_car(cars[i], "cars[" + std::to_string(i) + "]", out);
        }
        return out;
    }

private:
    // Appends one name, one price and drift_levels_per_car drift prices, so the lists stay in
    // step: car i's drift prices start at i * drift_levels_per_car.
    void read_car(const json& j, const std::string& at, garage_prices& out) const {
        if (!j.is_object()) {
            throw data_error(file_, at, quote(j) + " is not a car's prices");
        }
        // Unknown keys are looked for before missing ones, so a misspelt "drift_price" is reported
        // by that name and not as a missing "drift_prices".
        for (const auto& [key, value] : j.items()) {
            if (std::find(known_fields.begin(), known_fields.end(), key) == known_fields.end()) {
                throw data_error(file_, at + "." + key, "is not a garage field");
            }
        }
        const json& name = field(j, at, "car");
        if (!name.is_string() || name.get<std::string>().empty()) {
            throw data_error(file_, at + ".car", quote(name) + " is not a car name");
        }
        out.cars.push_back(name.get<std::string>());
        out.car_prices.push_back(price(field(j, at, "price"), at + ".price"));

        const json& drift = field(j, at, "drift_prices");
        const std::string where = at + ".drift_prices";
        if (!drift.is_array() || drift.size() != drift_levels_per_car) {
            throw data_error(file_, where, quote(drift) + " is not [level 1 price, level 2 price]");
        }
        for (std::size_t k = 0; k < drift.size(); ++k) {
            out.drift_prices.push_back(price(drift[k], where + "[" + std::to_string(k) + "]"));
        }
    }

    // Returns a reference into j, so the parsed document must outlive its use; read() keeps it
    // until every car is done.
    const json& field(const json& j, const std::string& at, const char* key) const {
        if (!j.contains(key)) {
            throw data_error(file_, at + "." + key, "missing");
        }
        return j[key];
    }

    int price(const json& v, const std::string& where) const {
        // The type counts, not just the value: 500 passes, while 500.0 is stored as a
        // floating-point number and is refused.
        if (!v.is_number_integer()) {
            throw data_error(file_, where, quote(v) + " is not a whole number of cash");
        }
        // Read wide and range-checked before narrowing to int, so 4294967297 is refused and cannot
        // wrap round to 1.
        const auto n = v.get<long long>();
        if (n < 0 || n > max_garage_price) {
            throw data_error(file_, where,
                             quote(v) + " is outside 0 to " + std::to_string(max_garage_price));
        }
        return static_cast<int>(n);
    }

    std::string file_;
};

} // namespace

garage_prices parse_garage_prices(std::string_view text, const std::string& file_name) {
    return price_reader(file_name).read(text);
}

garage_prices load_garage_prices(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw data_error(file.string(), "(file)", "cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse_garage_prices(text.str(), file.string());
}

void check_prices_fit(const garage_prices& prices, const std::vector<std::string>& car_names,
                      const std::string& file_name) {
    // Equal sizes also keep the index into prices.cars below within bounds.
    if (prices.cars.size() != car_names.size()) {
        throw data_error(file_name, "cars",
                         std::to_string(prices.cars.size()) +
                             " cars priced, but the cars file has " +
                             std::to_string(car_names.size()));
    }
    // The order has to agree too: the same cars with two swapped are refused at the first that
    // differs.
    for (std::size_t i = 0; i < car_names.size(); ++i) {
        if (prices.cars[i] != car_names[i]) {
            throw data_error(file_name, "cars[" + std::to_string(i) + "].car",
                             "\"" + prices.cars[i] + "\" is not the cars file's car " +
                                 std::to_string(i) + ", \"" + car_names[i] + "\"");
        }
    }
}

std::filesystem::path garage_prices_file() {
    return std::filesystem::path(VELMARO_DATA_DIR) / "garage.json";
}

} // namespace content
