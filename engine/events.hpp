/*
 * Carries named events with typed key-value fields to one replaceable callback, which runs inside
 * emit, on the caller's thread.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <variant>

namespace engine {

using event_value = std::variant<std::int64_t, double, bool, std::string_view>;

struct event_field {
    // A view, not a copy: a sink that keeps fields after it returns must copy this text and any
    // string value.
    std::string_view key;
    event_value value;

    event_field(std::string_view k, int v) : key(k), value(std::int64_t{v}) {}
    event_field(std::string_view k, std::int64_t v) : key(k), value(v) {}
    event_field(std::string_view k, double v) : key(k), value(v) {}
    event_field(std::string_view k, float v) : key(k), value(static_cast<double>(v)) {}
    event_field(std::string_view k, bool v) : key(k), value(v) {}
    event_field(std::string_view k, std::string_view v) : key(k), value(v) {}
    // Without this overload a string literal would pick the bool one, since pointer to bool is a
    // standard conversion and beats the conversion to string_view: "drift" would be stored as
    // true.
    event_field(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
};

// Structured events of a run (scene loads, state changes, drifts, laps...). Without a sink
// installed, emitting costs a test of an empty function.
class event_stream {
public:
    using sink = std::function<void(std::string_view, std::initializer_list<event_field>)>;

    void set_sink(sink s) { sink_ = std::move(s); }
    bool enabled() const { return static_cast<bool>(sink_); }
    void emit(std::string_view event, std::initializer_list<event_field> fields) const {
        if (sink_) {
            sink_(event, fields);
        }
    }

private:
    sink sink_;
};

} // namespace engine
