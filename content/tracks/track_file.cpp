/*
 * Turns JSON text into track data and refuses the file at the first field that breaks a rule. The
 * text is parsed whole, then the reader takes the root's fields in a fixed order and hands each
 * value, with its path, to a small checker that either returns a usable value or fails. The
 * checkers build on one another: a point is two coordinates, and a coordinate is a finite number
 * within bounds. All of them rely on json_fields::fail not returning. Rules that join several
 * fields, such as level type and flag count, come last, once those fields are known.
 */
#include "content/tracks/track_file.hpp"

#include "content/loading/data_error.hpp"
#include "content/loading/data_file.hpp"
#include "content/loading/json_fields.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace content {
namespace {

using json = nlohmann::json;

// The names allowed at the top level of a file. A new field must be added here as well as read in
// read(), or files that use it are refused as having an unknown field. Keys inside the theme, the
// flags and the opponent do not belong here.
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

// Gives "flags[3]" for the fourth flag; member() can extend that to "flags[3].at".
std::string indexed(std::string_view field, std::size_t index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

std::string member(std::string_view field, std::string_view key) {
    return std::string(field) + "." + std::string(key);
}

// Reads one file's fields, naming the file and the field in every complaint.
class track_reader {
public:
    explicit track_reader(std::string source) : fields_(std::move(source)) {}

    void require_object(const json& value, const std::string& field) const {
        if (!value.is_object()) {
            fields_.fail(field, quote(value) + " is not an object");
        }
    }

    void require_array(const json& value, const std::string& field) const {
        if (!value.is_array()) {
            fields_.fail(field, quote(value) + " is not an array");
        }
    }

    // Range checks further down compare with < and >, which are false for NaN, so a value that is
    // not finite has to be stopped here.
    double number(const json& value, const std::string& field) const {
        const double result = fields_.number(value, field);
        if (!std::isfinite(result)) {
            fields_.fail(field, quote(value) + " is not a finite number");
        }
        return result;
    }

    std::int32_t integer(const json& value, const std::string& field) const {
        // Read at 64 bits so that the range test comes before the narrowing cast: 2147483648 is
        // refused instead of turning into a negative number.
        const std::int64_t result = fields_.integer(value, field, "an integer");
        if (result < std::numeric_limits<std::int32_t>::min() ||
            result > std::numeric_limits<std::int32_t>::max()) {
            fields_.fail(field, quote(value) + " does not fit a 32-bit integer");
        }
        return static_cast<std::int32_t>(result);
    }

    // Zero is refused too. The geometry divides the lap length by total_Positions, so it depends
    // on this.
    std::int32_t positive_integer(const json& value, const std::string& field) const {
        const std::int32_t result = integer(value, field);
        if (result <= 0) {
            fields_.fail(field, quote(value) + " is not a positive number");
        }
        return result;
    }

    std::string text(const json& value, const std::string& field) const {
        return fields_.text(value, field, "a non-empty string");
    }

    geometry::vec2d point(const json& value, const std::string& field) const {
        // The size test must come before value[0] and value[1], because indexing a const JSON
        // array past its end is undefined. The parts are reported by axis, for example
        // "centre_line[4].x".
        if (!value.is_array() || value.size() != 2) {
            fields_.fail(field, quote(value) + " is not an [x, y] pair");
        }
        return {coordinate(value[0], field + ".x"), coordinate(value[1], field + ".y")};
    }

    double coordinate(const json& value, const std::string& field) const {
        const double result = number(value, field);
        // The bound holds for each axis on its own, so (5000, -5000) passes.
        if (std::abs(result) > max_track_coordinate_m) {
            fields_.fail(field, quote(value) + " m is further than " +
                                    number_text(max_track_coordinate_m) + " m from the origin");
        }
        return result;
    }

    engine::color hex_colour(const json& value, const std::string& field) const {
        return fields_.hex_colour(value, field, "a colour like \"#3a3a40\"");
    }

    // Accepts the name or the integer of a level type. Comparing with each listed enumerator,
    // instead of casting, means a number like 7 can't become a level type; 1.0 is refused as well,
    // since it is not stored as an integer. A new enumerator must be added to the list and to the
    // message.
    velmaro::LevelType type(const json& value, const std::string& field) const {
        constexpr std::array all{velmaro::LevelType::SimpleDrift,
                                 velmaro::LevelType::Opponent_AndDrift,
                                 velmaro::LevelType::flagCollection};
        for (const velmaro::LevelType candidate : all) {
            const bool by_name = value.is_string() && value == level_type_name(candidate);
            const bool by_number =
                value.is_number_integer() && value == static_cast<std::int32_t>(candidate);
            if (by_name || by_number) {
                return candidate;
            }
        }
        // The function has no return after this call, so fail must throw.
        fields_.fail(field,
                     quote(value) +
                         " is not a level type (SimpleDrift, Opponent_AndDrift, flagCollection "
                         "or 0, 1, 2)");
    }

    // Returns the loop without its closing point. The count is checked before any point is read:
    // 1001 entries pass and leave 1000 points, 1002 are refused.
    std::vector<geometry::vec2d> centre_line(const json& value) const {
        const std::string field = "centre_line";
        require_array(value, field);
        // One point more: the file writes the first point again at the end.
        if (value.size() > max_centre_line_points + 1) {
            fields_.fail(field, std::to_string(value.size()) + " points, at most " +
                                    std::to_string(max_centre_line_points) + " are read");
        }
        std::vector<geometry::vec2d> points;
        double length = 0.0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const geometry::vec2d p = point(value[i], indexed(field, i));
            // Two equal neighbours would make an edge of no length, which has no direction. Only
            // neighbours are compared, so the closing point may equal the first one.
            if (!points.empty() && p == points.back()) {
                fields_.fail(indexed(field, i), quote(value[i]) + " repeats the point before it");
            }
            if (!points.empty()) {
                // Adds up the straight edges between control points, not the curve later laid
                // through them. The closing edge is included because the file repeats the first
                // point: a square with 100 m sides has five entries and measures 400 m.
                length += geometry::distance(points.back(), p);
            }
            points.push_back(p);
        }
        if (length > max_track_length_m) {
            fields_.fail(field, number_text(length) + " m around, longer than " +
                                    number_text(max_track_length_m) + " m");
        }
        // The file writes the loop closed, ending on its first point.
        if (points.size() < 2 || points.back() != points.front()) {
            // An empty list gets this far and has no last element to quote. The size test in the
            // condition also stops a single point, which equals itself and would otherwise count
            // as a closed loop.
            const std::string last = value.empty() ? "nothing" : quote(value.back());
            fields_.fail(field,
                         "ends on " + last + ", not on its first point: the loop is not closed");
        }
        // The rest of the program treats the list as a loop that closes itself, so the repeated
        // point must go. The minimum is applied to what is left: five entries give four points and
        // pass, four give three and fail.
        points.pop_back();
        if (points.size() < min_centre_line_points) {
            fields_.fail(field, std::to_string(points.size()) + " points, at least " +
                                    std::to_string(min_centre_line_points) + " are needed");
        }
        return points;
    }

    track_theme theme(const json& value) const {
        const std::string field = "theme";
        require_object(value, field);
        track_theme result;
        result.name =
            text(fields_.require(value, "name", member(field, "name")), member(field, "name"));
        // Looks up and converts one colour under its full path, so trouble with the wall colour is
        // reported at "theme.wall". All five colours are required.
        const auto paint = [&](std::string_view key) {
            const std::string path = member(field, key);
            return hex_colour(fields_.require(value, key, path), path);
        };
        result.ground = paint("ground");
        result.asphalt = paint("asphalt");
        result.wall = paint("wall");
        result.kerb = paint("kerb");
        result.line = paint("line");
        return result;
    }

    // Checks each flag on its own. How many there may be depends on the level type, so read()
    // decides that, and an empty array passes here.
    std::vector<flag_placement> flags(const json& value) const {
        const std::string field = "flags";
        require_array(value, field);
        std::vector<flag_placement> result;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string path = indexed(field, i);
            require_object(value[i], path);
            flag_placement flag;
            const json& at = fields_.require(value[i], "at", member(path, "at"));
            flag.at = number(at, member(path, "at"));
            // 1.0 is left out because on a closed lap it is the same spot as 0.0.
            if (flag.at < 0.0 || flag.at >= 1.0) {
                fields_.fail(member(path, "at"), quote(at) + " is not a lap fraction in [0, 1)");
            }
            const json& offset = fields_.require(value[i], "offset", member(path, "offset"));
            flag.offset = number(offset, member(path, "offset"));
            // The sign only tells the side, so the limit applies to the distance either way: -2.0
            // and 2.0 both pass.
            if (std::abs(flag.offset) > max_flag_offset_m) {
                fields_.fail(member(path, "offset"), quote(offset) + " m is further than " +
                                                         number_text(max_flag_offset_m) +
                                                         " m from the centre line");
            }
            result.push_back(flag);
        }
        return result;
    }

    // A head start of zero is allowed and puts the cars side by side. Whether a longer one fits
    // before checkpoint 1 depends on the lap length, so place_starts checks that.
    opponent_setup opponent(const json& value) const {
        const std::string field = "opponent";
        require_object(value, field);
        const std::string path = member(field, "head_start_m");
        const json& head_start = fields_.require(value, "head_start_m", path);
        opponent_setup result;
        result.head_start_m = number(head_start, path);
        if (result.head_start_m < 0.0) {
            fields_.fail(path, quote(head_start) + " is negative");
        }
        // Livery and skill stay empty when the key is absent, which keeps "not given" apart from
        // every value a file can give.
        if (value.contains("livery")) {
            result.livery = hex_colour(value["livery"], member(field, "livery"));
        }
        if (value.contains("skill")) {
            const std::string skill_path = member(field, "skill");
            const double skill = number(value["skill"], skill_path);
            if (!(skill > 0.0 && skill <= 1.0)) {
                fields_.fail(skill_path, quote(value["skill"]) + " is not a share in (0, 1]");
            }
            result.skill = skill;
        }
        return result;
    }

    track_data read(const json& root) const {
        if (!root.is_object()) {
            fields_.fail("(top level)", quote(root) + " is not an object");
        }
        // Done before any field is required, so a misspelt "widht" is reported as unknown and not
        // as a missing "width".
        fields_.only_known_keys(root, known_fields, "", "unknown field");
        track_data track;
        track.source = fields_.file();
        track.scene = text(fields_.require(root, "scene", "scene"), "scene");

        level_settings& level = track.level;
        level.current_Level_Type =
            type(fields_.require(root, "current_Level_Type", "current_Level_Type"),
                 "current_Level_Type");
        level.target_Skid_Points =
            positive_integer(fields_.require(root, "target_Skid_Points", "target_Skid_Points"),
                             "target_Skid_Points");
        level.total_Laps =
            positive_integer(fields_.require(root, "total_Laps", "total_Laps"), "total_Laps");
        level.total_Positions = positive_integer(
            fields_.require(root, "total_Positions", "total_Positions"), "total_Positions");
        // Unlike the three settings before it, this one may be zero or negative.
        level.reset_chance =
            integer(fields_.require(root, "reset_chance", "reset_chance"), "reset_chance");

        const json& width = fields_.require(root, "width", "width");
        track.width = number(width, "width");
        // Both limits are themselves allowed: 12 m and 20 m pass.
        if (track.width < min_track_width_m || track.width > max_track_width_m) {
            fields_.fail("width", quote(width) + " m is outside " + number_text(min_track_width_m) +
                                      " to " + number_text(max_track_width_m) + " m");
        }

        track.theme = theme(fields_.require(root, "theme", "theme"));
        track.centre_line = centre_line(fields_.require(root, "centre_line", "centre_line"));

        // A flagCollection level is also a race, so it needs both its 12 flags and an opponent.
        const bool flag_level = level.current_Level_Type == velmaro::LevelType::flagCollection;
        const bool races = level.current_Level_Type != velmaro::LevelType::SimpleDrift;
        const std::string type_name(level_type_name(level.current_Level_Type));

        // A missing field and an empty array both leave no flags, which a flagCollection level
        // refuses and the other types accept.
        if (root.contains("flags")) {
            track.flags = flags(root["flags"]);
        }
        if (flag_level && track.flags.size() != flags_per_flag_level) {
            fields_.fail("flags", std::to_string(track.flags.size()) +
                                      " given, a flagCollection level has " +
                                      std::to_string(flags_per_flag_level));
        }
        if (!flag_level && !track.flags.empty()) {
            fields_.fail("flags", std::to_string(track.flags.size()) + " given on a " + type_name +
                                      " level, which has none");
        }

        // An opponent is required on race levels but also accepted on a SimpleDrift level.
        // place_starts goes by whether one is present, not by the level type.
        if (root.contains("opponent")) {
            track.opponent = opponent(root["opponent"]);
        } else if (races) {
            fields_.fail("opponent",
                         "missing; a level of type " + type_name + " races an opponent");
        }
        return track;
    }

private:
    json_fields fields_;
};

} // namespace

track_data parse_track(std::string_view json_text, std::string source) {
    // The parser needs the source name for its errors, so this comes before the next line moves it
    // away.
    const json root = json_fields(source).parse(json_text, "(json)");
    return track_reader(std::move(source)).read(root);
}

track_data read_track_file(const std::filesystem::path& file) {
    track_data track = parse_track(read_data_file(file, "cannot be opened"), file.string());
    // Level3.json must hold the scene "Level3". This is checked here because parse_track also
    // takes text that need not come from a file, and it runs after parsing, so a bad field is
    // reported first.
    if (track.scene != file.stem().string()) {
        throw data_error(file.string(), "scene",
                         "\"" + track.scene + "\" does not match the file name");
    }
    return track;
}

} // namespace content
