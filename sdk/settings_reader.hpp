#pragma once

#include "engine/log.hpp"
#include "engine/preferences.hpp"

#include <string>

namespace sdk {

// Readers of the stand-ins' settings from preference keys: a missing key keeps out as it is,
// a wrong value is logged as an error naming the key and keeps it too.

// Any number but 0 is true.
void read_flag(const engine::preferences& prefs, const std::string& key, bool& out);

// A count of frames; a negative one is wrong.
void read_frames(const engine::preferences& prefs, engine::log& log, const std::string& key,
                 int& out);

} // namespace sdk
