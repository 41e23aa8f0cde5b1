#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text from a file as a message may show it on a terminal: printable ASCII stays, every other
// byte (escape sequences, control characters, broken UTF-8) is written as \xNN.
inline std::string printable(std::string_view text) {
    constexpr char first_printable = ' ';
    constexpr char last_printable = '~';
    constexpr std::string_view hex_digits = "0123456789abcdef";
    constexpr unsigned nibble_bits = 4;
    constexpr unsigned nibble_mask = 0xF;
    std::string result;
    for (const char c : text) {
        if (c >= first_printable && c <= last_printable) {
            result += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            result += "\\x";
            result += hex_digits[byte >> nibble_bits];
            result += hex_digits[byte & nibble_mask];
        }
    }
    return result;
}

} // namespace engine
