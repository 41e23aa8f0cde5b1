#pragma once

#include <chrono>
#include <cstdint>

namespace server {

// Seconds since 1970: what the database's times are kept in, the same on every machine.
inline std::int64_t unix_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace server
