/*
 * Turns one line of the batch's input into an order for each environment, or into a message saying
 * what is wrong. parse_env_line splits the line at the bars and sorts each field into blank,
 * reset, drive or command. parse_axes claims the fields that start like a number, and the rest go
 * to the script parser. The first error ends the work, so partly filled orders are not returned.
 */
#include "app/env_line.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace app {

namespace {

constexpr char field_separator = '|';

bool all_blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

// "0.5 -1 0 0" and the like: a drive, or why it is not one; nothing when the field is not
// made of numbers at all (a command of its own).
std::variant<std::monostate, engine::driving_axes, std::string> parse_axes(std::string_view f,
                                                                           std::size_t env) {
    constexpr std::array<const char*, 4> names = {"throttle", "steer", "brake", "handbrake"};
    // A field of blanks alone would make this index out of range; parse_env_line passes no blank
    // field.
    const char first = f.empty() ? ' ' : f[f.find_first_not_of(' ')];
    // The first character alone decides: "-1 0 0 0" is taken as a drive, while "press
    // Tap_ToContinue" goes back to the caller as a command.
    if (!(first == '-' || first == '+' || first == '.' || (first >= '0' && first <= '9'))) {
        return std::monostate{};
    }
    std::array<float, 4> v{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // For "0.5 -1" the second word runs to the end and leaves at as npos, so the third search
        // finds nothing and brake is reported missing.
        at = f.find_first_not_of(' ', at);
        const std::size_t end = at == std::string_view::npos ? f.size() : f.find(' ', at);
        const std::string_view word =
            at == std::string_view::npos ? std::string_view() : f.substr(at, end - at);
        const auto where = [&] { return "environment " + std::to_string(env) + ": " + names[i]; };
        if (word.empty()) {
            return where() +
                   " is missing (a drive is four numbers: throttle steer brake handbrake)";
        }
        // strtof, not from_chars: the browser build's C++ library reads no floating point with
        // from_chars. Only decimal digits are taken (no hexadecimal, no leading blank).
        const std::string digits(word);
        char* read_to = nullptr;
        v[i] = std::strtof(digits.c_str(), &read_to);
        const bool decimal = digits.find_first_not_of("+-.0123456789eE") == std::string::npos;
        // strtof stops at what it cannot read, so "1e" fails for ending early, while "nan" and
        // "0x1" fail the character test.
        if (!decimal || read_to != digits.c_str() + digits.size() || !std::isfinite(v[i]) ||
            v[i] < -1 || v[i] > 1) {
            return where() + " \"" + std::string(word) + "\" is not a value from -1 to 1";
        }
        at = end;
    }
    if (!all_blank(at == std::string_view::npos ? std::string_view() : f.substr(at))) {
        return "environment " + std::to_string(env) + ": \"" + std::string(f) +
               "\" has more than four numbers";
    }
    return engine::driving_axes{v[0], v[1], v[2], v[3]};
}

} // namespace

std::variant<std::vector<env_order>, std::string> parse_env_line(const std::string& line,
                                                                 std::size_t envs) {
    std::vector<env_order> orders(envs);
    // Without this an empty line would be one blank field, and an error for more than one
    // environment.
    if (line.empty()) {
        return orders;
    }
    std::size_t begin = 0;
    for (std::size_t env = 0;; ++env) {
        const std::size_t end = line.find(field_separator, begin);
        const std::string_view field =
            std::string_view(line).substr(begin, end == std::string::npos ? end : end - begin);
        if (env >= envs) {
            // For two environments, "||reset|" reaches its third field here with a count of 3, and
            // the one bar left makes it 4.
            std::size_t fields = env + 1;
            for (std::size_t at = end; at != std::string::npos;
                 at = line.find(field_separator, at + 1)) {
                ++fields;
            }
            return "the line has " + std::to_string(fields) + " fields separated by \"|\", " +
                   "one for each of the " + std::to_string(envs) + " environments";
        }
        // Matched exactly: with a blank beside it, the word goes to the script parser.
        if (field == "reset") {
            orders[env].reset = true;
        } else if (!all_blank(field)) {
            auto axes = parse_axes(field, env);
            if (const auto* why = std::get_if<std::string>(&axes)) {
                return *why;
            }
            if (const auto* drive = std::get_if<engine::driving_axes>(&axes)) {
                engine::script_command c{};
                c.what = engine::script_command::kind::drive;
                c.line = 1;
                c.axes = *drive;
                orders[env].commands.push_back(std::move(c));
            } else {
                try {
                    orders[env].commands = engine::parse_script(
                        std::string(field), "environment " + std::to_string(env));
                } catch (const engine::script_error& e) {
                    return std::string(e.what());
                }
            }
        }
        if (end == std::string::npos) {
            if (env + 1 != envs) {
                return "the line has " + std::to_string(env + 1) +
                       " fields separated by \"|\", one for each of the " + std::to_string(envs) +
                       " environments";
            }
            return orders;
        }
        // A bar at the end leaves begin at the line's length, which still gives a last, empty
        // field: "reset|" is a full line for two environments.
        begin = end + 1;
    }
}

} // namespace app
