#include "content/json_out.hpp"

#include "engine/backend/headless/json_line.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

namespace content {

namespace {

// Below this many thousandths, a number that is a whole count of thousandths (as the control
// observation rounds its figures) has the library's digits in that count: checked for every
// count up to it, both signs.
constexpr double thousandths_checked = 1e8;

// The count of thousandths v is, when it is one (and not below the checked range).
std::optional<std::int64_t> whole_thousandths(double v) {
    const double scaled = v * 1000.0;
    if (!(std::abs(scaled) < thousandths_checked)) {
        return std::nullopt;
    }
    const double count = std::round(scaled);
    if (count / 1000.0 != v) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(count);
}

// "12.5", "-0.003", "7.0", "-0.0": a count of thousandths as the library writes it.
void append_thousandths(std::string& out, std::uint64_t magnitude, bool negative) {
    if (negative) {
        out += '-';
    }
    std::array<char, 24> digits{};
    const char* end =
        std::to_chars(digits.data(), digits.data() + digits.size(), magnitude / 1000).ptr;
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
    out += '.';
    const auto fraction = static_cast<unsigned>(magnitude % 1000);
    if (fraction == 0) {
        out += '0';
        return;
    }
    const std::array<char, 3> places = {static_cast<char>('0' + fraction / 100),
                                        static_cast<char>('0' + fraction / 10 % 10),
                                        static_cast<char>('0' + fraction % 10)};
    std::size_t used = places.size();
    while (places[used - 1] == '0') {
        --used;
    }
    out.append(places.data(), used);
}

} // namespace

void append_json_number(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    if (const std::optional<std::int64_t> count = whole_thousandths(v)) {
        append_thousandths(out, static_cast<std::uint64_t>(*count < 0 ? -*count : *count),
                           std::signbit(v));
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
    text_ += '"';
    text_ += name;
    text_ += "\":";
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
