/*
 * Builds an event's JSON line by appending to one string: the frame number, the event name, then
 * the fields in the order given, each written by the type it holds. Keys and text all pass through
 * append_json_string(), which adds the quotes and the escaping.
 */
#include "engine/backend/headless/json_line.hpp"

#include "engine/text_escape.hpp"

#include <cmath>
#include <cstdio>

namespace engine {

void append_json_string(std::string& out, std::string_view s) {
    out += '"';
    append_escaped(out, s, escape_rules::json);
    out += '"';
}

std::string event_json_line(unsigned long long frame, std::string_view event,
                            std::initializer_list<event_field> fields) {
    std::string out = "{\"frame\":" + std::to_string(frame) + ",\"event\":";
    append_json_string(out, event);
    for (const event_field& f : fields) {
        out += ',';
        append_json_string(out, f.key);
        out += ':';
        if (const auto* i = std::get_if<std::int64_t>(&f.value)) {
            out += std::to_string(*i);
        } else if (const auto* d = std::get_if<double>(&f.value)) {
            // JSON has no infinity or NaN, so such a value becomes null and the line stays
            // readable.
            if (std::isfinite(*d)) {
                char buf[32];
                // Six significant digits: 1234567.0 is written as 1.23457e+06.
                std::snprintf(buf, sizeof buf, "%.6g", *d);
                out += buf;
            } else {
                out += "null";
            }
        } else if (const auto* b = std::get_if<bool>(&f.value)) {
            out += *b ? "true" : "false";
        } else {
            append_json_string(out, std::get<std::string_view>(f.value));
        }
    }
    out += '}';
    return out;
}

} // namespace engine
