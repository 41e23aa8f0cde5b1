#pragma once

#include "engine/math.hpp"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace content {

// The game's data files nest three levels deep; far deeper text is not one of them, and each
// level costs the parser's and the error messages' recursion.
inline constexpr int max_json_nesting = 32;

// The value as the file wrote it, cut short so an error does not echo a whole list.
std::string quote(const nlohmann::json& value);

// A number as an error shows it: 0.5, 40, 1e+06.
std::string number_text(double value);

// Reads the fields of one data file. Every complaint is a data_error naming the file, the
// field and the value; `kind` says what the value should have been ("a name").
class json_fields {
public:
    explicit json_fields(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }

    [[noreturn]] void fail(const std::string& field, const std::string& problem) const;

    // The parsed text; text that is not JSON, a number beyond a double's range or lists and
    // objects nested deeper than max_json_nesting are refused as field.
    nlohmann::json parse(std::string_view text, const std::string& field = "(file)") const;

    // The document's non-empty "cars" list: the cars file and the garage file each hold one.
    const nlohmann::json& cars(const nlohmann::json& document) const;

    // Refuses the first member of object not in known, as field "<at>.<key>" (or "<key>" when
    // at is empty).
    void only_known_keys(const nlohmann::json& object, std::span<const char* const> known,
                         const std::string& at, std::string_view problem) const;

    // The member key of object; field names it when it is missing.
    const nlohmann::json& require(const nlohmann::json& object, std::string_view key,
                                  const std::string& field) const;

    double number(const nlohmann::json& value, const std::string& field) const;

    // A whole number. One beyond the 64-bit range reads as the top of it, which every caller's
    // own range refuses.
    std::int64_t integer(const nlohmann::json& value, const std::string& field,
                         std::string_view kind) const;

    // A non-empty string.
    std::string text(const nlohmann::json& value, const std::string& field,
                     std::string_view kind) const;

    // A "#rrggbb" string as an opaque colour.
    engine::color hex_colour(const nlohmann::json& value, const std::string& field,
                             std::string_view kind) const;

private:
    std::string file_;
};

} // namespace content
