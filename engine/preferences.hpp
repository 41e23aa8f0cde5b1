#pragma once

#include "engine/log.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using preferences_value = std::variant<int, float, std::string>;

// The entries of a preferences file's text (lines may end in CR LF); bad_line is called with
// the number of each damaged line, which is skipped.
std::map<std::string, preferences_value>
parse_preferences(std::string_view text, const std::function<void(int)>& bad_line);

// The text parse_preferences reads back as values; a key holding a tab or a line break cannot
// be written and goes to bad_key instead.
std::string format_preferences(const std::map<std::string, preferences_value>& values,
                               const std::function<void(const std::string&)>& bad_key);

// Key-value preferences kept in one file in the data directory. Changes live in memory until
// flush(), which replaces the file atomically. A damaged line is skipped with an error naming
// it, and the file as it was is kept beside the new one ("<file>.bad", ".bad.1", ...) at the
// next flush; so is a file that could not be read (more than 1 MiB, not a regular file).
class preferences {
public:
    preferences(std::filesystem::path file, engine::log& log);

    bool has_key(const std::string& key) const { return values_.contains(key); }
    int get_int(const std::string& key, int fallback = 0) const;
    float get_float(const std::string& key, float fallback = 0) const;
    std::string get_string(const std::string& key, const std::string& fallback = "") const;
    void set_int(const std::string& key, int value) { values_[key] = value; }
    void set_float(const std::string& key, float value) { values_[key] = value; }
    void set_string(const std::string& key, std::string value) { values_[key] = std::move(value); }
    void delete_key(const std::string& key) { values_.erase(key); }
    // Writes the file; once keep_in_memory() was called, does nothing.
    void flush();
    void reload();
    // The file belongs to another game from now on: changes stay in memory.
    void keep_in_memory() { in_memory_only_ = true; }

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    engine::log* log_;
    std::map<std::string, preferences_value> values_;
    bool keep_before_flush_ = false;
    bool in_memory_only_ = false;
};

} // namespace engine
