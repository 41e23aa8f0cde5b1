/*
 * Turns the JSON text of a track into a checked track_data and reports a broken rule as a
 * data_error naming the source, the field and the problem. read_track_file loads the text and
 * hands it to parse_track, which parses it and passes the root to track_reader::read. That method
 * refuses unknown keys, then reads the fields in a fixed order through small checkers that take
 * the value and its path. The first problem ends the read with an exception, so a caller never
 * gets a half-filled track. Rules that tie flags and opponent to the level type come last, because
 * they need the type already read.
 */
#include "content/track_file.hpp"

#include "content/data_error.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace content {
namespace {

using json = nlohmann::json;

// Values longer than this are cut in error messages so a whole point list is not echoed.
constexpr std::size_t max_quoted_value_chars = 60;
constexpr std::size_t hex_colour_digits = 6;
constexpr int hex_base = 16;
constexpr int bits_per_channel = 8;
constexpr unsigned channel_mask = 0xFFu;

// The top-level keys a file may have. A field newly read in read() must be listed here too, or
// known_keys_only refuses the files that use it. Keys inside theme, opponent or a flag are not
// checked against this list.
constexpr std::array known_fields{"scene",
                                  "current_Level_Type",
                                  "target_Skid_Points",
                                  "total_Laps",
                                  "total_Positions",
                                  "reset_chance",
                                  "width",
                                  "theme",
                                  "opponent",
                                  "flags",
                                  "centre_line"};

// Dumps the value as JSON, so strings keep their quotation marks. A 200-byte dump comes out as its
// first 60 bytes and "...", 63 in all.
std::string quote(const json& value) {
    std::string text = value.dump();
    if (text.size() > max_quoted_value_chars) {
        text = text.substr(0, max_quoted_value_chars) + "...";
    }
    return text;
}

// Default stream formatting prints 12.0 as 12, where std::to_string would give 12.000000.
std::string number_text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Builds the paths used in complaints, counting from zero: the third flag is flags[2], and
// member() extends that to flags[2].at.
std::string indexed(std::string_view field, std::size_t index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

std::string member(std::string_view field, std::string_view key) {
    return std::string(field) + "." + std::string(key);
}

// Reads one file's fields, naming the file and the field in every complaint.
class track_reader {
public:
    explicit track_reader(std::string source) : source_(std::move(source)) {}

    // Being noreturn lets type() end on this call without returning a value.
    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        throw data_error(source_, field, problem);
    }

    // `key` is the bare name looked up, `field` the full path for the message. The reference
    // points into the parsed document, so it is good only while that lives. A key holding null
    // counts as present and is left to the type check that follows. Callers check for an object
    // first, since find on another kind of value would be reported as "missing".
    const json& require(const json& object, std::string_view key, const std::string& field) const {
        const auto found = object.find(key);
        if (found == object.end()) {
            fail(field, "missing");
        }
        return *found;
    }

    void require_object(const json& value, const std::string& field) const {
        if (!value.is_object()) {
            fail(field, quote(value) + " is not an object");
        }
    }

    void require_array(const json& value, const std::string& field) const {
        if (!value.is_array()) {
            fail(field, quote(value) + " is not an array");
        }
    }

    double number(const json& value, const std::string& field) const {
        if (!value.is_number()) {
            fail(field, quote(value) + " is not a number");
        }
        const double result = value.get<double>();
        // NaN compares false with every bound, so it would slip through range checks such as those
        // on the width and the flag offset.
        if (!std::isfinite(result)) {
            fail(field, quote(value) + " is not a finite number");
        }
        return result;
    }

    std::int32_t integer(const json& value, const std::string& field) const {
        if (!value.is_number_integer()) {
            fail(field, quote(value) + " is not an integer");
        }
        constexpr auto low = std::numeric_limits<std::int32_t>::min();
        constexpr auto high = std::numeric_limits<std::int32_t>::max();
        // The library holds parsed non-negative integers as unsigned and negative ones as signed
        // 64-bit, so each is compared in its own type. 3000000000 is above 2147483647 and is
        // refused; -5 takes the signed branch and passes. 3.0 never gets this far, being stored as
        // a floating-point number.
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= high
                                                     : value.get<std::int64_t>() >= low &&
                                                           value.get<std::int64_t>() <= high;
        if (!fits) {
            fail(field, quote(value) + " does not fit a 32-bit integer");
        }
        return static_cast<std::int32_t>(value.get<std::int64_t>());
    }

    std::int32_t positive_integer(const json& value, const std::string& field) const {
        const std::int32_t result = integer(value, field);
        // Zero is refused along with the negatives.
        if (result <= 0) {
            fail(field, quote(value) + " is not a positive number");
        }
        return result;
    }

    std::string text(const json& value, const std::string& field) const {
        if (!value.is_string() || value.get<std::string>().empty()) {
            fail(field, quote(value) + " is not a non-empty string");
        }
        return value.get<std::string>();
    }

    vec2 point(const json& value, const std::string& field) const {
        // The size is settled before the elements are read, because indexing a const JSON array
        // past its end is undefined.
        if (!value.is_array() || value.size() != 2) {
            fail(field, quote(value) + " is not an [x, y] pair");
        }
        return {number(value[0], field + ".x"), number(value[1], field + ".y")};
    }

    colour hex_colour(const json& value, const std::string& field) const {
        const std::string hex = value.is_string() ? value.get<std::string>() : std::string();
        const bool shaped = hex.size() == hex_colour_digits + 1 && hex[0] == '#' &&
                            hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        // A value that is not a string fails this same test, so one message covers both a wrong
        // type and a wrong shape.
        if (!shaped) {
            fail(field, quote(value) + " is not a colour like \"#3a3a40\"");
        }
        // Exactly six hex digits are left after the '#', so stoul cannot throw and the value fits
        // in 24 bits. "#3a3a40" becomes 0x3a3a40, which splits into 0x3a, 0x3a and 0x40.
        const auto rgb = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, hex_base));
        return {static_cast<std::uint8_t>((rgb >> (2 * bits_per_channel)) & channel_mask),
                static_cast<std::uint8_t>((rgb >> bits_per_channel) & channel_mask),
                static_cast<std::uint8_t>(rgb & channel_mask)};
    }

    level_type type(const json& value, const std::string& field) const {
        // A new level type has to be added here and to the message below, or files naming it are
        // refused.
        constexpr std::array all{level_type::SimpleDrift, level_type::Opponent_AndDrift,
                                 level_type::flagCollection};
        for (const level_type candidate : all) {
            // Names must match exactly, including case. The kind is checked on both sides, so the
            // number 1 is accepted but the string "1" is not.
            const bool by_name = value.is_string() && value == level_type_name(candidate);
            const bool by_number =
                value.is_number_integer() && value == static_cast<std::int32_t>(candidate);
            if (by_name || by_number) {
                return candidate;
            }
        }
        fail(field, quote(value) +
                        " is not a level type (SimpleDrift, Opponent_AndDrift, flagCollection "
                        "or 0, 1, 2)");
    }

    // Without this, a misspelt optional key, such as opponent on a SimpleDrift level, would look
    // merely absent and be dropped in silence.
    void known_keys_only(const json& object) const {
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (const char* name : known_fields) {
                known = known || key == name;
            }
            if (!known) {
                fail(key, "unknown field");
            }
        }
    }

    std::vector<vec2> centre_line(const json& value) const {
        const std::string field = "centre_line";
        require_array(value, field);
        std::vector<vec2> points;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const vec2 p = point(value[i], indexed(field, i));
            // Equal neighbours would make a chord of length zero. sample_spline throws on them as
            // well, but here the complaint can name the point.
            if (!points.empty() && p == points.back()) {
                fail(indexed(field, i), quote(value[i]) + " repeats the point before it");
            }
            points.push_back(p);
        }
        // The file writes the loop closed, ending on its first point.
        if (points.size() < 2 || points.back() != points.front()) {
            // An empty list has no last element to quote.
            const std::string last = value.empty() ? "nothing" : quote(value.back());
            fail(field, "ends on " + last + ", not on its first point: the loop is not closed");
        }
        // The closing copy of the first point goes, and users of the line wrap from the last point
        // to the first: A B C A is returned as A B C. The minimum below is therefore counted
        // without the repeat.
        points.pop_back();
        if (points.size() < min_centre_line_points) {
            fail(field, std::to_string(points.size()) + " points, at least " +
                            std::to_string(min_centre_line_points) + " are needed");
        }
        return points;
    }

    track_theme theme(const json& value) const {
        const std::string field = "theme";
        require_object(value, field);
        track_theme result;
        result.name = text(require(value, "name", member(field, "name")), member(field, "name"));
        // Uses one path for both the lookup and the colour check, so a missing or malformed wall
        // colour is reported as theme.wall.
        const auto paint = [&](std::string_view key) {
            const std::string path = member(field, key);
            return hex_colour(require(value, key, path), path);
        };
        result.ground = paint("ground");
        result.asphalt = paint("asphalt");
        result.wall = paint("wall");
        result.kerb = paint("kerb");
        result.line = paint("line");
        return result;
    }

    std::vector<flag_placement> flags(const json& value) const {
        const std::string field = "flags";
        require_array(value, field);
        std::vector<flag_placement> result;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string path = indexed(field, i);
            require_object(value[i], path);
            flag_placement flag;
            const json& at = require(value[i], "at", member(path, "at"));
            flag.at = number(at, member(path, "at"));
            // The upper end is left out because a full lap is back at the start, which 0 already
            // stands for.
            if (flag.at < 0.0 || flag.at >= 1.0) {
                fail(member(path, "at"), quote(at) + " is not a lap fraction in [0, 1)");
            }
            const json& offset = require(value[i], "offset", member(path, "offset"));
            flag.offset = number(offset, member(path, "offset"));
            // The limit holds on both sides of the line, and an offset exactly at the limit
            // passes.
            if (std::abs(flag.offset) > max_flag_offset_m) {
                fail(member(path, "offset"), quote(offset) + " m is further than " +
                                                 number_text(max_flag_offset_m) +
                                                 " m from the centre line");
            }
            result.push_back(flag);
        }
        return result;
    }

    opponent_setup opponent(const json& value) const {
        const std::string field = "opponent";
        require_object(value, field);
        const std::string path = member(field, "head_start_m");
        const json& head_start = require(value, "head_start_m", path);
        opponent_setup result{number(head_start, path)};
        // No head start at all, 0, is allowed.
        if (result.head_start_m < 0.0) {
            fail(path, quote(head_start) + " is negative");
        }
        return result;
    }

    track_data read(const json& root) const {
        // Valid JSON may also be a bare array or number, which has no fields to look up.
        if (!root.is_object()) {
            fail("(top level)", quote(root) + " is not an object");
        }
        known_keys_only(root);
        track_data track;
        track.source = source_;
        track.scene = text(require(root, "scene", "scene"), "scene");

        level_settings& level = track.level;
        level.current_Level_Type =
            type(require(root, "current_Level_Type", "current_Level_Type"), "current_Level_Type");
        level.target_Skid_Points = positive_integer(
            require(root, "target_Skid_Points", "target_Skid_Points"), "target_Skid_Points");
        level.total_Laps =
            positive_integer(require(root, "total_Laps", "total_Laps"), "total_Laps");
        level.total_Positions = positive_integer(
            require(root, "total_Positions", "total_Positions"), "total_Positions");
        // Unlike the three counts above, this one may be zero or negative.
        level.reset_chance = integer(require(root, "reset_chance", "reset_chance"), "reset_chance");

        const json& width = require(root, "width", "width");
        track.width = number(width, "width");
        // Both bounds are themselves allowed widths.
        if (track.width < min_track_width_m || track.width > max_track_width_m) {
            fail("width", quote(width) + " m is outside " + number_text(min_track_width_m) +
                              " to " + number_text(max_track_width_m) + " m");
        }

        track.theme = theme(require(root, "theme", "theme"));
        track.centre_line = centre_line(require(root, "centre_line", "centre_line"));

        const bool flag_level = level.current_Level_Type == level_type::flagCollection;
        // flagCollection counts as a race too, so it needs an opponent as well as its flags.
        const bool races = level.current_Level_Type != level_type::SimpleDrift;
        const std::string type_name(level_type_name(level.current_Level_Type));

        if (root.contains("flags")) {
            track.flags = flags(root["flags"]);
        }
        // This looks at what was read, so a flag level without a flags key is reported as "0
        // given".
        if (flag_level && track.flags.size() != flags_per_flag_level) {
            fail("flags", std::to_string(track.flags.size()) +
                              " given, a flagCollection level has " +
                              std::to_string(flags_per_flag_level));
        }
        // An empty flags array is still accepted on the other level types.
        if (!flag_level && !track.flags.empty()) {
            fail("flags", std::to_string(track.flags.size()) + " given on a " + type_name +
                              " level, which has none");
        }

        if (root.contains("opponent")) {
            // Optional on a SimpleDrift level: if one is given, it is checked and kept rather than
            // refused.
            track.opponent = opponent(root["opponent"]);
        } else if (races) {
            fail("opponent", "missing; a level of type " + type_name + " races an opponent");
        }
        return track;
    }

private:
    std::string source_;
};

} // namespace

// `source` is a label for complaints and for track.source; nothing is opened here, so text from
// anywhere can be parsed.
track_data parse_track(std::string_view json_text, std::string source) {
    const track_reader reader(source);
    json root;
    try {
        root = json::parse(json_text);
    } catch (const json::parse_error& error) {
        // The library's message goes into the complaint, under "(json)" because no field is known
        // yet. fail throws, so a root that did not parse is never read.
        reader.fail("(json)", std::string("not valid JSON: ") + error.what());
    }
    return reader.read(root);
}

track_data read_track_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw data_error(file.string(), "(file)", "cannot be opened");
    }
    // An empty file gives empty text, which the JSON parser then refuses.
    std::ostringstream text;
    text << in.rdbuf();
    track_data track = parse_track(text.str(), file.string());
    // The stem has to equal the scene exactly: a scene "Foo" belongs in Foo.json. This runs after
    // parsing, so faults in the contents are reported first.
    if (track.scene != file.stem().string()) {
        throw data_error(file.string(), "scene",
                         "\"" + track.scene + "\" does not match the file name");
    }
    return track;
}

} // namespace content
