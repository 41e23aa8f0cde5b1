#pragma once

#include "engine/log.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

// Key-value preferences kept in one file in the data directory. Changes live in memory until
// flush(), which replaces the file atomically. A damaged file reads as empty, with an error.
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
    void flush();
    void reload();

    const std::filesystem::path& file() const { return file_; }

private:
    using stored = std::variant<int, float, std::string>;

    std::filesystem::path file_;
    engine::log* log_;
    std::map<std::string, stored> values_;
};

} // namespace engine
