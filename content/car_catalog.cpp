/*
 * Reads car specs from JSON and stops at the first bad value with a data_error that names the
 * file, the place and the fault, so callers get a complete list or none. Loading a file ends in
 * the same parser as text given directly. The parser checks the document's shape, then each car,
 * passing its fields through shared checks for presence, type and range. The place grows on the
 * way down, as in cars[2].size[0], and so points at the exact value.
 */
#include "content/car_catalog.hpp"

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
constexpr std::size_t hex_colour_digits = 6;
constexpr int hex_base = 16;
constexpr float channel_max = 255.0f;

struct range {
    double low;
    double high;
};
// What a car can sensibly be; anything outside is a typo in the file.
constexpr range top_speed_range{40, 400};    // km/h
constexpr range acceleration_range{0.5, 15}; // m/s²
constexpr range grip_range{0.3, 2.0};
constexpr range brakes_range{1, 20};    // m/s²
constexpr range mass_range{300, 5000};  // kg
constexpr range width_range{1.0, 3.0};  // m
constexpr range length_range{2.0, 7.0}; // m

// A new field must be added here as well as in car(), or files that use it are refused.
constexpr std::array known_fields{"name", "colour", "top_speed_kmh", "acceleration",
                                  "grip", "brakes", "mass",          "size"};

std::string quote(const json& value) {
    std::string text = value.dump();
    if (text.size() > max_quoted_value_chars) {
        text = text.substr(0, max_quoted_value_chars) + "...";
    }
    return text;
}

// A stream prints 0.5 and 40 in the short form, where std::to_string would put 0.500000 and
// 40.000000 in the message.
std::string number_text(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

class car_reader {
public:
    explicit car_reader(std::string file) : file_(std::move(file)) {}

    std::vector<vehicle::car_spec> read(std::string_view text) const {
        // The last argument turns parse exceptions off: broken text comes back as a discarded
        // value, which is reported in the same form as the other faults.
        json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            throw data_error(file_, "(file)", "is not valid JSON");
        }
        if (!doc.is_object() || !doc.contains("cars")) {
            throw data_error(file_, "cars", "missing: the file needs a \"cars\" array");
        }
        const json& cars = doc["cars"];
        // An empty list is refused too, so the result holds at least one car.
        if (!cars.is_array() || cars.empty()) {
            throw data_error(file_, "cars", quote(cars) + " is not a list of cars");
        }
        std::vector<vehicle::car_spec> out;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            out.push_back(car(cars[i], "cars[" + std::to_string(i) + "]"));
        }
        return out;
    }

private:
    vehicle::car_spec car(const json& j, const std::string& at) const {
        if (!j.is_object()) {
            throw data_error(file_, at, quote(j) + " is not a car");
        }
        // Unknown keys are looked for before any field is read, so a misspelt name is reported as
        // itself and not as the field it should have been.
        for (const auto& [key, value] : j.items()) {
            if (std::find(known_fields.begin(), known_fields.end(), key) == known_fields.end()) {
                throw data_error(file_, at + "." + key, "is not a car field");
            }
        }
        vehicle::car_spec c;
        c.name = text(j, at, "name");
        c.colour = colour(j, at, "colour");
        c.top_speed = number(j, at, "top_speed_kmh", top_speed_range);
        c.acceleration = number(j, at, "acceleration", acceleration_range);
        c.grip = number(j, at, "grip", grip_range);
        c.brakes = number(j, at, "brakes", brakes_range);
        c.mass = number(j, at, "mass", mass_range);
        c.size = size(j, at);
        return c;
    }

    const json& field(const json& j, const std::string& at, const char* key) const {
        // The check must come first, because operator[] on a const object requires the key to
        // exist. The reference returned points into the document, which read() keeps alive while
        // the cars are built.
        if (!j.contains(key)) {
            throw data_error(file_, at + "." + key, "missing");
        }
        return j[key];
    }

    std::string text(const json& j, const std::string& at, const char* key) const {
        const json& v = field(j, at, key);
        // The type is tested first, as get would throw the library's own exception on a value that
        // is not a string.
        if (!v.is_string() || v.get<std::string>().empty()) {
            throw data_error(file_, at + "." + key, quote(v) + " is not a name");
        }
        return v.get<std::string>();
    }

    float in_range(const json& v, const std::string& where, range r) const {
        if (!v.is_number()) {
            throw data_error(file_, where, quote(v) + " is not a number");
        }
        const double d = v.get<double>();
        // Both ends are allowed: a top speed of 40 or 400 passes, 400.5 does not. Written as a
        // negated test, it would turn away a NaN as well.
        if (!(d >= r.low && d <= r.high)) {
            throw data_error(file_, where,
                             quote(v) + " is outside " + number_text(r.low) + " to " +
                                 number_text(r.high));
        }
        return static_cast<float>(d);
    }

    float number(const json& j, const std::string& at, const char* key, range r) const {
        return in_range(field(j, at, key), at + "." + key, r);
    }

    engine::color colour(const json& j, const std::string& at, const char* key) const {
        const json& v = field(j, at, key);
        const std::string where = at + "." + key;
        const std::string s = v.is_string() ? v.get<std::string>() : std::string();
        // Exactly seven characters, a # and then hex digits only. This guarantees that the
        // std::stoi calls below cannot fail.
        const bool hex = s.size() == hex_colour_digits + 1 && s[0] == '#' &&
                         s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) {
            throw data_error(file_, where, quote(v) + " is not a \"#rrggbb\" colour");
        }
        // Each channel is two digits scaled to 0 to 1: "#ff8000" gives 255/255 = 1, 128/255, about
        // 0.5, and 0. Alpha is fixed at 1.
        auto channel = [&](std::size_t from) {
            return static_cast<float>(std::stoi(s.substr(from, 2), nullptr, hex_base)) /
                   channel_max;
        };
        return {channel(1), channel(3), channel(5), 1};
    }

    engine::vec2 size(const json& j, const std::string& at) const {
        const json& v = field(j, at, "size");
        const std::string where = at + ".size";
        if (!v.is_array() || v.size() != 2) {
            throw data_error(file_, where, quote(v) + " is not [width, length]");
        }
        // Width comes first, then length, each with its own range and its index in the message.
        return {in_range(v[0], where + "[0]", width_range),
                in_range(v[1], where + "[1]", length_range)};
    }

    std::string file_;
};

} // namespace

std::vector<vehicle::car_spec> parse_cars(std::string_view text, const std::string& file_name) {
    return car_reader(file_name).read(text);
}

std::vector<vehicle::car_spec> load_cars(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw data_error(file.string(), "(file)", "cannot be read");
    }
    std::ostringstream text;
    // An empty file leaves the text empty, and the parser then reports it as invalid JSON.
    text << in.rdbuf();
    return parse_cars(text.str(), file.string());
}

std::filesystem::path cars_file() {
    // The data directory is a macro, so it is fixed when the program is compiled.
    return std::filesystem::path(VELMARO_DATA_DIR) / "cars.json";
}

} // namespace content
