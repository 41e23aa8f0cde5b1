#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class log_level { message, warning, error };

struct log_entry {
    log_level level;
    std::string text;
};

// The debug log: written to standard error and kept in a capture that tests read.
class log {
public:
    void message(std::string_view text) { write(log_level::message, text); }
    void warning(std::string_view text) { write(log_level::warning, text); }
    void error(std::string_view text) { write(log_level::error, text); }
    void write(log_level level, std::string_view text);

    void set_echo(bool echo) { echo_ = echo; }
    const std::vector<log_entry>& captured() const { return captured_; }
    void clear_capture() { captured_.clear(); }
    // Counts captured entries with exactly this text (any level when level is omitted).
    int count(std::string_view text) const;
    int count(std::string_view text, log_level level) const;
    int count_errors() const;

    // Called for every entry; the runner turns them into events.
    void set_observer(std::function<void(const log_entry&)> observer) {
        observer_ = std::move(observer);
    }

private:
    bool echo_ = true;
    std::vector<log_entry> captured_;
    std::function<void(const log_entry&)> observer_;
};

const char* to_string(log_level level);

} // namespace engine
