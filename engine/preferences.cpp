/*
 * Keeps a typed key-value map in memory and converts it to and from a text file of one entry a
 * line. Construction and reload() go through read_file, parse_preferences and read_line to fill
 * the map; the getters look only at the map, and flush() sends it back through format_preferences
 * to disk. Reading and writing share one flag, keep_before_flush_: reload() sets it when something
 * could not be read, and the next flush() that writes then puts the old file aside first. Format
 * and parse must change together, since each relies on the other's escapes and key rules.
 */
#include "engine/preferences.hpp"

#include "engine/files.hpp"
#include "engine/text_escape.hpp"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <system_error>
#include <vector>

namespace engine {

// One entry a line: a type letter (i, f or s), a space, the key, a tab, the value. Keys hold
// no tab or newline; string values escape backslash, tab, newline and carriage return.
namespace {

// A preferences file holds a few dozen short lines; anything far beyond that is not one.
constexpr std::size_t max_preferences_bytes = std::size_t{1} << 20;

std::string escaped(const std::string& s) {
    std::string out;
    append_escaped(out, s, escape_rules::one_line);
    return out;
}

// Reverses escaped(): a backslash followed by the letter t becomes one tab. An unknown letter
// after a backslash fails the whole string, and out then holds only the part decoded so far.
bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // Steps from the backslash to the letter after it; a backslash that ends the string has
        // none.
        if (++i == s.size()) {
            return false;
        }
        switch (s[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

// An empty key is refused too, because read_line wants at least one character before the tab.
bool valid_key(const std::string& key) {
    return !key.empty() && key.find_first_of("\t\n") == std::string::npos;
}

// One line's entry into values, or false when the line is damaged.
bool read_line(const std::string& line, std::map<std::string, preferences_value>& values) {
    const auto tab = line.find('\t');
    // The size test comes first so that line[1] exists. In "i a\t5" the tab is at index 3, which
    // gives key "a" and value "5"; a tab at index 2 would mean an empty key.
    if (line.size() < 3 || line[1] != ' ' || tab == std::string::npos || tab <= 2) {
        return false;
    }
    const std::string key = line.substr(2, tab - 2);
    const std::string raw = line.substr(tab + 1);
    switch (line[0]) {
    case 'i': {
        int v = 0;
        const auto [end, error] = std::from_chars(raw.data(), raw.data() + raw.size(), v);
        // The whole value must be the number: "12x" stops early and a value beyond int's range
        // sets error, so both count as damage.
        if (raw.empty() || error != std::errc{} || end != raw.data() + raw.size()) {
            return false;
        }
        // A key that appears on two lines keeps the later value.
        values[key] = v;
        return true;
    }
    case 'f': {
        // strtof reads back everything flush writes, inf and nan included.
        char* end = nullptr;
        // Only the end position is checked, so a number too large for a float is accepted as
        // infinity, unlike the int case.
        const float v = std::strtof(raw.c_str(), &end);
        if (raw.empty() || end != raw.c_str() + raw.size()) {
            return false;
        }
        values[key] = v;
        return true;
    }
    case 's': {
        // Decoded into a local first, so a bad escape leaves an earlier entry of the same key as
        // it was.
        std::string v;
        if (!unescape(raw, v)) {
            return false;
        }
        values[key] = std::move(v);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

preferences::preferences(std::filesystem::path file, engine::log& log)
    : file_(std::move(file)), log_(&log) {
    reload();
}

std::map<std::string, preferences_value>
parse_preferences(std::string_view text, const std::function<void(int)>& bad_line) {
    std::map<std::string, preferences_value> values;
    std::size_t start = 0;
    // Line numbers start at 1 and count damaged lines too. A blank line fails read_line and is
    // reported, but the newline ending the last entry opens no further line, since start then
    // equals the size.
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string line(text.substr(start, end - start));
        start = end + 1;
        // A file edited on Windows ends its lines with CR LF.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!read_line(line, values)) {
            bad_line(number);
        }
    }
    return values;
}

std::string format_preferences(const std::map<std::string, preferences_value>& values,
                               const std::function<void(const std::string&)>& bad_key) {
    std::ostringstream out;
    // Nine significant digits are enough for any finite float to read back as the same value; 0.1f
    // is written as 0.100000001.
    out.precision(9);
    // The map iterates in key order, so equal contents give equal text whatever order they were
    // set in.
    for (const auto& [key, v] : values) {
        if (!valid_key(key)) {
            bad_key(key);
            continue;
        }
        if (const int* i = std::get_if<int>(&v)) {
            out << "i " << key << '\t' << *i << '\n';
        } else if (const float* f = std::get_if<float>(&v)) {
            out << "f " << key << '\t' << *f << '\n';
        } else {
            out << "s " << key << '\t' << escaped(std::get<std::string>(v)) << '\n';
        }
    }
    return out.str();
}

// Drops changes not yet flushed. If the file cannot be read, the map stays empty and the getters
// return their fallbacks.
void preferences::reload() {
    values_.clear();
    std::vector<std::uint8_t> bytes;
    try {
        bytes = read_file(file_, max_preferences_bytes);
    } catch (const std::system_error& e) {
        // A file that does not exist yet is no error, and there is nothing to keep aside.
        if (e.code() != std::errc::no_such_file_or_directory) {
            keep_before_flush_ = true;
            log_->error("Preferences file " + file_.string() + " cannot be read (" + e.what() +
                        "); using defaults");
        }
        return;
    }
    values_ = parse_preferences(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        [this](int number) {
            keep_before_flush_ = true;
            log_->error("Preferences file " + file_.string() + " is damaged at line " +
                        std::to_string(number) + "; the line is skipped");
        });
}

// A value stored under another type is not converted: a key set with set_float gives the fallback
// here.
int preferences::get_int(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (const int* v = std::get_if<int>(&it->second)) {
        return *v;
    }
    return fallback;
}

float preferences::get_float(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (const float* v = std::get_if<float>(&it->second)) {
        return *v;
    }
    return fallback;
}

std::string preferences::get_string(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (const std::string* v = std::get_if<std::string>(&it->second)) {
        return *v;
    }
    return fallback;
}

// Failures while keeping the old file or writing the new one are logged rather than thrown, and
// the values stay in memory for a later flush.
void preferences::flush() {
    if (in_memory_only_) {
        return;
    }
    const std::string text = format_preferences(values_, [this](const std::string& key) {
        log_->error("Preference key \"" + key + "\" holds a tab or newline; not saved");
    });
    try {
        // What could not be read is kept beside the file rather than lost to the rewrite.
        if (keep_before_flush_) {
            if (const auto copy = keep_aside(file_)) {
                log_->warning("Preferences file " + file_.string() + " kept as " + copy->string() +
                              " before it is rewritten");
            }
            // Reached only if keep_aside did not throw. If it did, the write below is skipped as
            // well and the flag stays set, so the next flush tries again before replacing the
            // file.
            keep_before_flush_ = false;
        }
        write_file_atomically(file_, text);
    } catch (const std::exception& e) {
        log_->error(std::string("Preferences not saved: ") + e.what());
    }
}

} // namespace engine
