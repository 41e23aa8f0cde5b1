#include "engine/platform.hpp"

#include "engine/host.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {

void platform::set_quality_level(int level) {
    quality_ = std::clamp(level, min_quality_level, max_quality_level);
}

int platform::random_range(int min, int max_exclusive) {
    if (max_exclusive <= min) {
        return min;
    }
    // Not std::uniform_int_distribution: each standard library maps the engine's numbers onto a
    // range its own way, and a run must draw the same numbers in every build. Draws from the top
    // end, where the range does not fit a whole number of times, are drawn again.
    const auto span = static_cast<std::uint64_t>(std::int64_t{max_exclusive} - min);
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t fair_below = top - top % span;
    std::uint64_t drawn = random_();
    while (drawn >= fair_below) {
        drawn = random_();
    }
    return static_cast<int>(min + static_cast<std::int64_t>(drawn % span));
}

bool platform::is_openable_url(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "market://"}) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) {
            // Control characters and spaces never belong in an address we hand to a browser.
            return std::none_of(url.begin(), url.end(), [](char c) {
                // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be
                // negative and count as control characters.
                return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
            });
        }
    }
    return false;
}

bool platform::can_open_url(std::string_view url) {
    return is_openable_url(url) && (!host::in_browser() || url.starts_with("https://"));
}

bool platform::open_url(std::string_view url) {
    if (url.empty()) {
        return false;
    }
    if (!is_openable_url(url)) {
        log_->error("Refused to open \"" + std::string(url) +
                    "\": only http, https and market addresses are opened");
        return false;
    }
    // Recorded before the attempt, so it also names an address the host failed to open.
    last_url_ = std::string(url);
    if (headless_) {
        log_->message("Open address " + last_url_);
        return true;
    }
    if (const std::string why = host::open_in_browser(last_url_); !why.empty()) {
        log_->error("Cannot open " + last_url_ + ": " + why);
        return false;
    }
    return true;
}

} // namespace engine
