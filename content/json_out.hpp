#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace content {

// A number as the JSON library writes it (shortest digits that read back to the same double,
// ".0" on whole numbers, an exponent outside 1e-5 to 1e15, null when not finite), appended.
void append_json_number(std::string& out, double v);

// Writes one JSON value into a text the caller keeps, so a line written every frame reuses
// the text's memory rather than building a tree of values. Objects and arrays are opened and
// closed in order; commas come by themselves.
class json_out {
public:
    explicit json_out(std::string& text) : text_(text) {}

    // A key is one of the program's own names, written as it stands (no escapes).
    json_out& key(std::string_view name);
    json_out& number(double v);
    json_out& integer(std::int64_t v);
    json_out& boolean(bool v);
    json_out& string(std::string_view s);
    json_out& null();
    json_out& begin_object();
    json_out& end_object();
    json_out& begin_array();
    json_out& end_array();

private:
    void before_value();

    std::string& text_;
    bool first_ = true;
    bool after_key_ = false;
};

} // namespace content
