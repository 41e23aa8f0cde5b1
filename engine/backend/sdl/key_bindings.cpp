/*
 * Holds for each action the list of keycodes that trigger it. The constructor fills in the
 * defaults; load() then reads the optional keys file and passes its bytes to apply(), which
 * replaces an action's list only once a whole line has parsed. Lookups index the table by the
 * action's numeric value, so a bad line or a missing file leaves the earlier keys working.
 */
#include "engine/backend/sdl/key_bindings.hpp"

#include "engine/files.hpp"
#include "engine/printable.hpp"

#include <algorithm>
#include <sstream>
#include <string>
#include <system_error>

namespace engine::sdl {

namespace {

// A keys file holds a dozen lines; a far larger one is not one.
constexpr std::size_t max_key_bindings_bytes = std::size_t{64} << 10;

// Indexed by the action's value, and searched by apply() to turn a name back into an index, so the
// order must match the enum; swapping two names would still compile but bind the wrong actions.
constexpr std::array<std::string_view, action_count> action_names = {
    "throttle", "brake",   "steer_left", "steer_right", "handbrake",  "back",
    "camera",   "respawn", "confirm",    "fullscreen",  "screenshot", "erase",
};

// Strips '\r' as well, because getline leaves it on lines that end in CRLF. The result is a view
// into the argument and must not outlive it.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

} // namespace

key_bindings::key_bindings() {
    const auto set = [this](action a, std::vector<SDL_Keycode> k) {
        keys_[static_cast<std::size_t>(a)] = std::move(k);
    };
    set(action::throttle, {SDLK_UP, SDLK_w});
    set(action::brake, {SDLK_DOWN, SDLK_s});
    set(action::steer_left, {SDLK_LEFT, SDLK_a});
    set(action::steer_right, {SDLK_RIGHT, SDLK_d});
    set(action::handbrake, {SDLK_SPACE});
    set(action::back, {SDLK_ESCAPE});
    set(action::camera, {SDLK_c});
    set(action::respawn, {SDLK_r});
    set(action::confirm, {SDLK_RETURN, SDLK_KP_ENTER});
    set(action::fullscreen, {SDLK_F11});
    set(action::screenshot, {SDLK_F12});
    set(action::erase, {SDLK_BACKSPACE});
}

std::string_view key_bindings::name_of(action a) {
    return action_names[static_cast<std::size_t>(a)];
}

bool key_bindings::is(action a, SDL_Keycode key) const {
    const auto& k = keys(a);
    return std::find(k.begin(), k.end(), key) != k.end();
}

void key_bindings::apply(std::string_view text, std::string_view source, engine::log& log) {
    std::istringstream lines{std::string(text)};
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        std::string_view line = raw;
        // Without a '#', find returns npos and substr keeps the whole line. "brake = S # left
        // hand" becomes "brake = S".
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        // The file's bytes reach a terminal through the log: shown escaped, never run.
        const auto where = std::string(source) + " line " + std::to_string(number) + " (\"" +
                           printable(trimmed(raw)) + "\"): ";
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            log.error(where + "expected action=KeyName");
            continue;
        }
        const std::string_view name = trimmed(line.substr(0, eq));
        const auto found = std::find(action_names.begin(), action_names.end(), name);
        if (found == action_names.end()) {
            log.error(where + "unknown action \"" + printable(name) + "\"");
            continue;
        }
        std::vector<SDL_Keycode> keys;
        std::string_view rest = line.substr(eq + 1);
        bool ok = true;
        while (ok) {
            const auto comma = rest.find(',');
            // With "Up,W" the first pass takes "Up" and leaves "W"; the second finds no comma,
            // takes the remainder and ends the loop. A trailing or doubled comma yields an empty
            // name, which rejects the line.
            const std::string key_name(trimmed(rest.substr(0, comma)));
            const SDL_Keycode k = SDL_GetKeyFromName(key_name.c_str());
            if (key_name.empty() || k == SDLK_UNKNOWN) {
                log.error(where + "unknown key \"" + printable(key_name) + "\"");
                ok = false;
            }
            keys.push_back(k);
            if (comma == std::string_view::npos) {
                break;
            }
            rest = rest.substr(comma + 1);
        }
        // The list is replaced as a whole, never extended: a later line for the same action wins,
        // and one unknown key discards the valid ones beside it.
        if (ok) {
            keys_[static_cast<std::size_t>(found - action_names.begin())] = std::move(keys);
        }
    }
}

void key_bindings::load(const std::filesystem::path& data_dir, engine::log& log) {
    const auto file = data_dir / key_bindings_file;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = read_file(file, max_key_bindings_bytes);
    } catch (const std::system_error& e) {
        // Having no keys file is the normal case and stays quiet; other system errors are logged,
        // and the bindings are left untouched.
        if (e.code() != std::errc::no_such_file_or_directory) {
            log.error(printable(e.what()) + "; the default keys stay");
        }
        return;
    }
    apply(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
          file.string(), log);
}

} // namespace engine::sdl
