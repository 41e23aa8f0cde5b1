#include "engine/backend/headless/script.hpp"

#include "engine/files.hpp"

#include <cmath>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

// Far more than any hand-written script; a larger file is not one.
constexpr std::size_t max_script_bytes = std::size_t{1} << 20;

int parse_count(const std::string& word, const std::string& where) {
    std::size_t used = 0;
    int n = -1;
    try {
        n = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size() || n < 0) {
        throw script_error(where + ": \"" + word + "\" is not a frame count");
    }
    return n;
}

float parse_axis(const std::string& value, const std::string& where) {
    std::size_t used = 0;
    float v = 0;
    try {
        v = std::stof(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // "nan" passes no comparison; left in, it would stop the car's physics.
    if (used != value.size() || !std::isfinite(v) || v < -1 || v > 1) {
        throw script_error(where + ": \"" + value + "\" is not a value from -1 to 1");
    }
    return v;
}

// A reaction slower than this is no player's.
constexpr float most_reaction_seconds = 1.0f;

float parse_reaction(const std::string& word, const std::string& where) {
    std::size_t used = 0;
    float v = 0;
    try {
        v = std::stof(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size() || !std::isfinite(v) || v <= 0 || v > most_reaction_seconds) {
        throw script_error(where + ": \"" + word + "\" is not a reaction time over 0 and up to " +
                           "1 second");
    }
    return v;
}

driving_axes parse_axes(std::istringstream& words, const std::string& where) {
    driving_axes axes;
    std::string pair;
    while (words >> pair) {
        const auto eq = pair.find('=');
        if (eq == std::string::npos) {
            throw script_error(where + ": \"" + pair + "\" is not name=value");
        }
        const std::string name = pair.substr(0, eq);
        const float v = parse_axis(pair.substr(eq + 1), where);
        if (name == "throttle") {
            axes.throttle = v;
        } else if (name == "steer") {
            axes.steer = v;
        } else if (name == "brake") {
            axes.brake = v;
        } else if (name == "handbrake") {
            axes.handbrake = v;
        } else {
            throw script_error(where + ": unknown control \"" + name + "\"");
        }
    }
    return axes;
}

} // namespace

std::optional<key> key_named(std::string_view name) {
    constexpr std::pair<std::string_view, key> names[] = {
        {"back", key::back}, {"confirm", key::confirm}, {"up", key::up},
        {"down", key::down}, {"left", key::previous},   {"right", key::next}};
    for (const auto& [n, k] : names) {
        if (n == name) {
            return k;
        }
    }
    return std::nullopt;
}

std::vector<script_command> parse_script(const std::string& source, const std::string& origin) {
    std::vector<script_command> commands;
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#') {
            continue;
        }
        const std::string where = origin + ":" + std::to_string(number);
        script_command c{script_command::kind::quit, number, line, {}, 0, {}};
        std::string a;
        std::string b;
        if (verb == "wait" && words >> a) {
            c.what = script_command::kind::wait;
            c.frames = parse_count(a, where);
        } else if (verb == "press" && words >> a) {
            c.what = script_command::kind::press;
            c.argument = a;
        } else if (verb == "wait-for" && words >> a >> b) {
            c.what = script_command::kind::wait_for;
            c.argument = a;
            c.frames = parse_count(b, where);
        } else if (verb == "key" && words >> a) {
            if (!key_named(a)) {
                throw script_error(where + ": unknown key \"" + a + "\"");
            }
            c.what = script_command::kind::key;
            c.argument = a;
        } else if (verb == "drive" && words >> a) {
            if (a == "autopilot") {
                c.what = script_command::kind::drive_autopilot;
            } else if (a == "keyboard") {
                c.what = script_command::kind::drive_keyboard;
            } else if (a == "reactive") {
                if (!(words >> b)) {
                    throw script_error(where + ": drive reactive needs its reaction time in " +
                                       "seconds (drive reactive 0.2)");
                }
                c.what = script_command::kind::drive_reactive;
                c.seconds = parse_reaction(b, where);
            } else if (a == "off") {
                c.what = script_command::kind::drive_off;
            } else {
                std::istringstream rest(a + " " +
                                        std::string(std::istreambuf_iterator<char>(words), {}));
                c.what = script_command::kind::drive;
                c.axes = parse_axes(rest, where);
            }
        } else if (verb == "expect-scene" && words >> a) {
            c.what = script_command::kind::expect_scene;
            c.argument = a;
        } else if (verb == "quit") {
            c.what = script_command::kind::quit;
        } else {
            throw script_error(where + ": cannot read \"" + line + "\"");
        }
        std::string extra;
        if (c.what != script_command::kind::drive && words >> extra) {
            throw script_error(where + ": unexpected \"" + extra + "\"");
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

std::vector<script_command> load_script(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = read_file(file, max_script_bytes);
    } catch (const std::system_error& e) {
        throw script_error(file.string() + ": cannot open the script (" + e.what() + ")");
    }
    return parse_script(std::string(bytes.begin(), bytes.end()), file.string());
}

} // namespace engine
