/*
 * Appends text to a string character by character, with backslash escapes, keeping what the string
 * already holds.
 */
#include "engine/text_escape.hpp"

#include <cstdio>

namespace engine {

void append_escaped(std::string& out, std::string_view s, escape_rules rules) {
    const bool json = rules == escape_rules::json;
    for (char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            // Unescaped, a carriage return ending a line would read as a CR LF line end.
            out += "\\r";
            break;
        case '"':
            out += json ? "\\\"" : "\"";
            break;
        default:
            if (json && static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
}

} // namespace engine
