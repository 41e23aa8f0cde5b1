/*
 * Checks and converts single values of a parsed JSON document, reporting a mismatch as a
 * data_error through fail. A caller parses the text first, takes references into that document
 * with cars and require, then hands them to the converters along with the field path an error
 * should name. Those references point into the caller's document, which must outlive them. The
 * file name is the only state, and the methods are const.
 */
#include "content/loading/json_fields.hpp"

#include "content/loading/data_error.hpp"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace content {
namespace {

using json = nlohmann::json;

constexpr std::size_t max_quoted_value_chars = 60;
constexpr std::size_t hex_colour_digits = 6;
constexpr int hex_base = 16;
constexpr int bits_per_channel = 8;
constexpr int channel_mask = 0xFF;

} // namespace

std::string quote(const json& value) {
    std::string text = value.dump();
    if (text.size() > max_quoted_value_chars) {
        text = text.substr(0, max_quoted_value_chars) + "...";
    }
    return text;
}

// Uses the stream's default six significant digits, so 1234567 shows as 1.23457e+06.
std::string number_text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void json_fields::fail(const std::string& field, const std::string& problem) const {
    throw data_error(file_, field, problem);
}

json json_fields::parse(std::string_view text, const std::string& field) const {
    // Counted before parsing: lists and objects open with '[' and '{' outside strings.
    int depth = 0;
    // Brackets inside a string are plain text: "a[b" adds no depth.
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                // Skips the escaped character, so the quote in \" does not end the string.
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // 32 open levels pass and the 33rd is refused; i is the offset from zero of the
            // bracket that opened it.
            if (++depth > max_json_nesting) {
                fail(field, "is not valid JSON: lists and objects nest deeper than " +
                                std::to_string(max_json_nesting) + " levels at byte " +
                                std::to_string(i));
            }
        } else if (c == ']' || c == '}') {
            // A stray closer can take depth below zero; the parser below refuses such text.
            --depth;
        }
    }
    try {
        return json::parse(text);
    } catch (const json::exception& error) {
        // A parse error, or a number too large for a double ("1e400").
        fail(field, std::string("is not valid JSON: ") + error.what());
    }
}

const json& json_fields::cars(const json& document) const {
    if (!document.is_object() || !document.contains("cars")) {
        fail("cars", "missing: the file needs a \"cars\" array");
    }
    // Relies on the contains check above: operator[] on a const object must not be given an absent
    // key.
    const json& list = document["cars"];
    if (!list.is_array() || list.empty()) {
        fail("cars", quote(list) + " is not a list of cars");
    }
    return list;
}

void json_fields::only_known_keys(const json& object, std::span<const char* const> known,
                                  const std::string& at, std::string_view problem) const {
    // Members come in the json object's sorted key order, so the one refused first need not be the
    // first in the file.
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            fail(at.empty() ? key : at + "." + key, std::string(problem));
        }
    }
}

const json& json_fields::require(const json& object, std::string_view key,
                                 const std::string& field) const {
    // find gives end() for a value that is not an object too, so that also reads as "missing".
    const auto found = object.find(key);
    if (found == object.end()) {
        fail(field, "missing");
    }
    return *found;
}

double json_fields::number(const json& value, const std::string& field) const {
    if (!value.is_number()) {
        fail(field, quote(value) + " is not a number");
    }
    return value.get<double>();
}

std::int64_t json_fields::integer(const json& value, const std::string& field,
                                  std::string_view kind) const {
    // Goes by how the number was written: 3 passes, while 3.0 is held as a double and refused.
    if (!value.is_number_integer()) {
        fail(field, quote(value) + " is not " + std::string(kind));
    }
    constexpr auto top = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // The parser holds non-negative integers as unsigned, and 9223372036854775808 would turn
    // negative in the conversion below.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > top) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return value.get<std::int64_t>();
}

std::string json_fields::text(const json& value, const std::string& field,
                              std::string_view kind) const {
    if (!value.is_string() || value.get<std::string>().empty()) {
        fail(field, quote(value) + " is not " + std::string(kind));
    }
    return value.get<std::string>();
}

engine::color json_fields::hex_colour(const json& value, const std::string& field,
                                      std::string_view kind) const {
    // A value that is not a string becomes an empty one, which fails the length test before hex[0]
    // is looked at.
    const std::string hex = value.is_string() ? value.get<std::string>() : std::string();
    const bool shaped = hex.size() == hex_colour_digits + 1 && hex[0] == '#' &&
                        hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shaped) {
        fail(field, quote(value) + " is not " + std::string(kind));
    }
    // Six checked hex digits always convert and fit an int. "#ff8000" gives 0xFF8000, split by the
    // shifts into 255, 128 and 0.
    const auto rgb = static_cast<int>(std::stoul(hex.substr(1), nullptr, hex_base));
    return engine::color::from_bytes((rgb >> (2 * bits_per_channel)) & channel_mask,
                                     (rgb >> bits_per_channel) & channel_mask, rgb & channel_mask);
}

} // namespace content
