#pragma once

#include "engine/events.hpp"

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// One event as a JSON object on one line: {"frame":12,"event":"lap","car":"player","lap":1}.
std::string event_json_line(unsigned long long frame, std::string_view event,
                            std::initializer_list<event_field> fields);
void append_json_string(std::string& out, std::string_view s);

} // namespace engine
