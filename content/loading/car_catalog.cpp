/*
 * Turns the text of the cars file into car specifications, in the order of the file. Loading reads
 * the file and passes its text and path to the parser, which walks the array and checks each car
 * field by field. Every check carries the place of the value, such as cars[2].mass, so a refusal
 * can say exactly where the fault is. One faulty car refuses the whole file, and no partial list
 * is returned.
 */
#include "content/loading/car_catalog.hpp"

#include "content/loading/content_dir.hpp"
#include "content/loading/data_file.hpp"
#include "content/loading/json_fields.hpp"
#include "vehicle/car_look.hpp"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace content {
namespace {

using json = nlohmann::json;

// Both ends are allowed values: a mass of exactly 300 or 5000 passes.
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

// A field the reader learns to read has to be added here too, or files that use it are refused.
// The optional "body" is listed for the same reason.
constexpr std::array known_fields{"name",   "colour", "top_speed_kmh", "acceleration", "grip",
                                  "brakes", "mass",   "size",          "body"};

class car_reader {
public:
    explicit car_reader(std::string file) : fields_(std::move(file)) {}

    std::vector<vehicle::car_spec> read(std::string_view text) const {
        const json doc = fields_.parse(text);
        const json& cars = fields_.cars(doc);
        std::vector<vehicle::car_spec> out;
        // The index serves twice: in the place named by errors and as the source of the default
        // body shape.
        for (std::size_t i = 0; i < cars.size(); ++i) {
            out.push_back(car(cars[i], "cars[" + std::to_string(i) + "]", i));
        }
        return out;
    }

private:
    // Without a "body" the cars take the body shapes in turn, so a garage of six has six.
    vehicle::car_spec car(const json& j, const std::string& at, std::size_t place) const {
        if (!j.is_object()) {
            fields_.fail(at, quote(j) + " is not a car");
        }
        // Unknown keys are refused before the values are read. Without this, a misspelt "body"
        // would go unnoticed, and the car would quietly take its default shape.
        fields_.only_known_keys(j, known_fields, at, "is not a car field");
        vehicle::car_spec c;
        c.name = fields_.text(field(j, at, "name"), at + ".name", "a name");
        c.colour = colour(j, at, "colour");
        c.top_speed = number(j, at, "top_speed_kmh", top_speed_range);
        c.acceleration = number(j, at, "acceleration", acceleration_range);
        c.grip = number(j, at, "grip", grip_range);
        c.brakes = number(j, at, "brakes", brakes_range);
        c.mass = number(j, at, "mass", mass_range);
        c.size = size(j, at);
        // With six shapes, the car at index 6 starts again with shape 0. An explicit "body"
        // replaces this default but does not shift the turn of the cars after it.
        c.style = static_cast<vehicle::body_style>(place % vehicle::body_style_names.size());
        if (j.contains("body")) {
            c.style = style(j["body"], at + ".body");
        }
        return c;
    }

    vehicle::body_style style(const json& v, const std::string& where) const {
        const std::string name = fields_.text(v, where, "a body name");
        // The position of the name becomes the enum value, so body_style_names has to keep the
        // order of body_style.
        for (std::size_t i = 0; i < vehicle::body_style_names.size(); ++i) {
            if (vehicle::body_style_names[i] == name) {
                return static_cast<vehicle::body_style>(i);
            }
        }
        // The names in this message are written out by hand and have to follow any change to
        // body_style_names.
        fields_.fail(where,
                     quote(v) + " is not a body (hatch, rally, coupe, tourer, racer, supercar)");
    }

    const json& field(const json& j, const std::string& at, const char* key) const {
        return fields_.require(j, key, at + "." + key);
    }

    float in_range(const json& v, const std::string& where, range r) const {
        const double d = fields_.number(v, where);
        // Written as "not inside" rather than "below or above", so a NaN, which fails every
        // comparison, is refused as well.
        if (!(d >= r.low && d <= r.high)) {
            fields_.fail(where, quote(v) + " is outside " + number_text(r.low) + " to " +
                                    number_text(r.high));
        }
        // Narrowed only after the check, so the limits are compared with the value as the file
        // gives it and not with a rounded one.
        return static_cast<float>(d);
    }

    float number(const json& j, const std::string& at, const char* key, range r) const {
        return in_range(field(j, at, key), at + "." + key, r);
    }

    engine::color colour(const json& j, const std::string& at, const char* key) const {
        return fields_.hex_colour(field(j, at, key), at + "." + key, "a \"#rrggbb\" colour");
    }

    engine::vec2 size(const json& j, const std::string& at) const {
        const json& v = field(j, at, "size");
        const std::string where = at + ".size";
        if (!v.is_array() || v.size() != 2) {
            fields_.fail(where, quote(v) + " is not [width, length]");
        }
        // For [1.8, 4.2] the result has x 1.8 and y 4.2. The two entries have separate ranges and
        // are named size[0] and size[1] in errors.
        return {in_range(v[0], where + "[0]", width_range),
                in_range(v[1], where + "[1]", length_range)};
    }

    json_fields fields_;
};

} // namespace

// The file name is used for error messages; nothing is opened here, so text from any source can be
// parsed.
std::vector<vehicle::car_spec> parse_cars(std::string_view text, const std::string& file_name) {
    return car_reader(file_name).read(text);
}

std::vector<vehicle::car_spec> load_cars(const std::filesystem::path& file) {
    return parse_cars(read_data_file(file, "cannot be read"), file.string());
}

std::filesystem::path cars_file() {
    return content_dir() / "cars.json";
}

} // namespace content
