/*
 * Turns script text into a list of commands, or throws at the first bad line and returns none.
 * parse_script() cuts the text into lines and words_of cuts a line into words; the first word
 * picks the branch, and the parse functions check the numbers. load_script() only reads the file
 * and passes its text on. The runner relies on the checks made here, such as the one on key names.
 */
#include "engine/backend/headless/script.hpp"

#include "engine/files.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

// Far more than any hand-written script; a larger file is not one.
constexpr std::size_t max_script_bytes = std::size_t{1} << 20;

// Where a line stands, for its errors: "run.txt:12". Made only when one is raised.
struct line_place {
    // A reference, so a line_place must not outlive the origin string; parse_script() makes one
    // for each line it reads.
    const std::string& origin;
    int number;
    std::string where() const { return origin + ":" + std::to_string(number); }
};

// A line's words, split where the stream extraction the scripts were first read with would
// split them (any of the C locale's white space).
class words_of {
public:
    // Keeps a view of the line, whose text must stay in place while words are taken.
    explicit words_of(std::string_view line) : rest_(line) {}
    // The next word, or false when none is left.
    bool next(std::string& word) {
        const std::size_t begin = rest_.find_first_not_of(spaces);
        if (begin == std::string_view::npos) {
            rest_ = {};
            return false;
        }
        rest_.remove_prefix(begin);
        // The last word has no space after it; min() then turns npos into the length of what is
        // left.
        const std::size_t end = std::min(rest_.find_first_of(spaces), rest_.size());
        word.assign(rest_.substr(0, end));
        rest_.remove_prefix(end);
        return true;
    }

private:
    static constexpr std::string_view spaces = " \t\n\v\f\r";
    std::string_view rest_;
};

int parse_count(const std::string& word, const line_place& at) {
    std::size_t used = 0;
    int n = -1;
    try {
        // stoi stops at the first character it cannot use: "12x" gives 12 with used at 2, and the
        // comparison with the word's length refuses it.
        n = std::stoi(word, &used);
    } catch (const std::exception&) {
        // Reached for a word that is no number and for one too large for an int; a word is never
        // empty, so 0 cannot match its length.
        used = 0;
    }
    if (used != word.size() || n < 0) {
        throw script_error(at.where() + ": \"" + word + "\" is not a frame count");
    }
    return n;
}

float parse_axis(const std::string& value, const line_place& at) {
    std::size_t used = 0;
    float v = 0;
    try {
        v = std::stof(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // "nan" passes no comparison; left in, it would stop the car's physics.
    if (used != value.size() || !std::isfinite(v) || v < -1 || v > 1) {
        throw script_error(at.where() + ": \"" + value + "\" is not a value from -1 to 1");
    }
    return v;
}

// A reaction slower than this is no player's.
constexpr float most_reaction_seconds = 1.0f;

float parse_reaction(const std::string& word, const line_place& at) {
    std::size_t used = 0;
    float v = 0;
    try {
        v = std::stof(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // Zero is refused because the runner's reactive_ of 0 stands for no reactive driver. 0.2 and 1
    // pass, 1.5 does not.
    if (used != word.size() || !std::isfinite(v) || v <= 0 || v > most_reaction_seconds) {
        throw script_error(at.where() + ": \"" + word +
                           "\" is not a reaction time over 0 and up to 1 second");
    }
    return v;
}

// The pairs from the word given on: "throttle=1 steer=-0.5".
driving_axes parse_axes(std::string pair, words_of& words, const line_place& at) {
    driving_axes axes;
    // The caller has already taken the first pair off the line, so it is handled before another
    // word is asked for.
    do {
        const auto eq = pair.find('=');
        if (eq == std::string::npos) {
            throw script_error(at.where() + ": \"" + pair + "\" is not name=value");
        }
        const std::string_view name = std::string_view(pair).substr(0, eq);
        // In "steer=-0.5" the sign is at 5, which leaves "-0.5" as the value. The value is checked
        // before the name, so "foo=2" is reported for its value.
        const float v = parse_axis(pair.substr(eq + 1), at);
        // A name given twice keeps its last value.
        if (name == "throttle") {
            axes.throttle = v;
        } else if (name == "steer") {
            axes.steer = v;
        } else if (name == "brake") {
            axes.brake = v;
        } else if (name == "handbrake") {
            axes.handbrake = v;
        } else {
            throw script_error(at.where() + ": unknown control \"" + std::string(name) + "\"");
        }
    } while (words.next(pair));
    return axes;
}

} // namespace

std::optional<key> key_named(std::string_view name) {
    constexpr std::pair<std::string_view, key> names[] = {
        {"back", key::back},  {"confirm", key::confirm}, {"up", key::up},
        {"down", key::down},  {"left", key::previous},   {"right", key::next},
        {"erase", key::erase}};
    for (const auto& [n, k] : names) {
        if (n == name) {
            return k;
        }
    }
    return std::nullopt;
}

std::vector<script_command> parse_script(const std::string& source, const std::string& origin) {
    std::vector<script_command> commands;
    std::string_view rest(source);
    int number = 0;
    std::string verb;
    std::string a;
    std::string b;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        // Steps over the newline too. The last line may lack one, and min() keeps the step within
        // the text: for "b" alone, end is 1 and the step is 1, not 2.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        // Counted before blank lines and comments are skipped, so the numbers in messages match
        // the file.
        ++number;
        words_of words(line);
        // A # starts a comment only at the head of the first word, which may be indented. In "wait
        // 5 # pause" it is a leftover word and an error.
        if (!words.next(verb) || verb[0] == '#') {
            continue;
        }
        const line_place at{origin, number};
        script_command c{script_command::kind::quit, number, std::string(line), {}, 0, {}};
        // When the argument is missing, next() is false and the line falls through to the "cannot
        // read" error at the end; the other branches with arguments do the same.
        if (verb == "wait" && words.next(a)) {
            c.what = script_command::kind::wait;
            c.frames = parse_count(a, at);
        } else if (verb == "press" && words.next(a)) {
            c.what = script_command::kind::press;
            c.argument = a;
        } else if (verb == "wait-for" && words.next(a) && words.next(b)) {
            c.what = script_command::kind::wait_for;
            c.argument = a;
            c.frames = parse_count(b, at);
        } else if (verb == "key" && words.next(a)) {
            // Checked here so that a bad name is reported with its line, and because the runner
            // dereferences key_named() without a test.
            if (!key_named(a)) {
                throw script_error(at.where() + ": unknown key \"" + a + "\"");
            }
            c.what = script_command::kind::key;
            c.argument = a;
        } else if (verb == "drive" && words.next(a)) {
            // The fixed words are tried first; anything else must be a name=value pair.
            if (a == "autopilot") {
                c.what = script_command::kind::drive_autopilot;
            } else if (a == "keyboard") {
                c.what = script_command::kind::drive_keyboard;
            } else if (a == "reactive") {
                if (!words.next(b)) {
                    throw script_error(at.where() + ": drive reactive needs its reaction time " +
                                       "in seconds (drive reactive 0.2)");
                }
                c.what = script_command::kind::drive_reactive;
                c.seconds = parse_reaction(b, at);
            } else if (a == "off") {
                c.what = script_command::kind::drive_off;
            } else {
                c.what = script_command::kind::drive;
                c.axes = parse_axes(a, words, at);
            }
        } else if (verb == "expect-scene" && words.next(a)) {
            c.what = script_command::kind::expect_scene;
            c.argument = a;
        } else if (verb == "quit") {
            c.what = script_command::kind::quit;
        } else {
            throw script_error(at.where() + ": cannot read \"" + std::string(line) + "\"");
        }
        // parse_axes() has used up the words of a `drive` with values. Any other command must have
        // none left: "drive autopilot fast" stops at "fast".
        if (c.what != script_command::kind::drive && words.next(a)) {
            throw script_error(at.where() + ": unexpected \"" + a + "\"");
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
        // Rethrown as script_error, so that a caller handles a file that cannot be read and a bad
        // line in one way.
        throw script_error(file.string() + ": cannot open the script (" + e.what() + ")");
    }
    return parse_script(std::string(bytes.begin(), bytes.end()), file.string());
}

} // namespace engine
