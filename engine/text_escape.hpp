#pragma once

#include <string>
#include <string_view>

namespace engine {

// What a backslash escape must cover. Both keep a text on one line: backslash, newline, tab and
// carriage return are always escaped; JSON also escapes the quote and every other control
// character (as \u00XX).
enum class escape_rules { one_line, json };

void append_escaped(std::string& out, std::string_view s, escape_rules rules);

} // namespace engine
