// Feeds arbitrary text to the preferences reader: what it reads, written out and read again,
// gives the same entries, and the written text has no damaged line.

#include "engine/preferences.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Floats compare by their bits: a NaN read back is the same NaN.
bool same(const engine::preferences_value& a, const engine::preferences_value& b) {
    const float* fa = std::get_if<float>(&a);
    const float* fb = std::get_if<float>(&b);
    if (fa != nullptr && fb != nullptr) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(*fb) ||
               (*fa != *fa && *fb != *fb);
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto values = engine::parse_preferences(text, [](int) {});
    const std::string written = engine::format_preferences(values, [](const std::string&) {
        std::abort(); // every key read from a line can be written
    });
    const auto again = engine::parse_preferences(written, [](int) { std::abort(); });
    if (again.size() != values.size()) {
        std::abort();
    }
    for (const auto& [key, value] : values) {
        const auto found = again.find(key);
        if (found == again.end() || !same(found->second, value)) {
            std::abort();
        }
    }
    return 0;
}
