#include "content/json_out.hpp"

#include "engine/backend/headless/json_line.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace content {

void append_json_number(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // The library's own digit generation: its shortest form is not always the shortest that
    // reads back (1e23 comes out 9.999999999999999e+22), and the lines must match its dumps.
    std::array<char, 64> digits{};
    const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), v);
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void json_out::before_value() {
    if (after_key_) {
        after_key_ = false;
    } else if (!first_) {
        text_ += ',';
    }
    first_ = false;
}

json_out& json_out::key(std::string_view name) {
    before_value();
    engine::append_json_string(text_, name);
    text_ += ':';
    after_key_ = true;
    return *this;
}

json_out& json_out::number(double v) {
    before_value();
    append_json_number(text_, v);
    return *this;
}

json_out& json_out::integer(std::int64_t v) {
    before_value();
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), v);
    text_.append(digits.data(), written.ptr);
    return *this;
}

json_out& json_out::boolean(bool v) {
    before_value();
    text_ += v ? "true" : "false";
    return *this;
}

json_out& json_out::string(std::string_view s) {
    before_value();
    engine::append_json_string(text_, s);
    return *this;
}

json_out& json_out::null() {
    before_value();
    text_ += "null";
    return *this;
}

json_out& json_out::begin_object() {
    before_value();
    text_ += '{';
    first_ = true;
    return *this;
}

json_out& json_out::end_object() {
    text_ += '}';
    first_ = false;
    return *this;
}

json_out& json_out::begin_array() {
    before_value();
    text_ += '[';
    first_ = true;
    return *this;
}

json_out& json_out::end_array() {
    text_ += ']';
    first_ = false;
    return *this;
}

} // namespace content
