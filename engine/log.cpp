/*
 * Each entry is stored first, then echoed to standard error if echo is on, then shown to the
 * observer if one is set. The counts scan the stored entries, so clearing the capture resets them.
 */
#include "engine/log.hpp"

#include <algorithm>
#include <iostream>

namespace engine {

const char* to_string(log_level level) {
    switch (level) {
    case log_level::message:
        return "message";
    case log_level::warning:
        return "warning";
    case log_level::error:
        return "error";
    }
    return "message";
}

void log::write(log_level level, std::string_view text) {
    captured_.push_back({level, std::string(text)});
    if (echo_) {
        std::cerr << "[" << to_string(level) << "] " << text << '\n';
    }
    if (observer_) {
        // The reference points into captured_ and holds only until the next write or clear; an
        // observer that keeps the entry must copy it.
        observer_(captured_.back());
    }
}

int log::count(std::string_view text) const {
    return static_cast<int>(std::count_if(captured_.begin(), captured_.end(),
                                          [&](const log_entry& e) { return e.text == text; }));
}

int log::count(std::string_view text, log_level level) const {
    return static_cast<int>(std::count_if(captured_.begin(), captured_.end(), [&](const auto& e) {
        return e.text == text && e.level == level;
    }));
}

int log::count_errors() const {
    return static_cast<int>(std::count_if(captured_.begin(), captured_.end(), [](const auto& e) {
        return e.level == log_level::error;
    }));
}

} // namespace engine
